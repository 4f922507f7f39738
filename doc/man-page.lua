-- pandoc's man writer, for the manual pages' sources:
--   - the Hungarian NAME heading, written `# NÉV` so that it reads as itself
--     on a repository's web view, goes into the roff in groff's own spelling
--     of É, N\('EV, which the manual's index (lexgrog, mandb) reads as the
--     name section; pandoc's N\['E]V it does not;
--   - in a quoted text, a blank before a word that starts with - or . is a
--     no-break space, so that a command (`pickfill --help` in a message) or
--     a prompt's dots (`. . .`) are never split across two lines;
--   - a key such as Ctrl-D is never split at its hyphen: groff breaks a
--     line there even with hyphenation off, unless the word starts with \%.
function Header(header)
  if header.level == 1 and pandoc.utils.stringify(header.content) == "NÉV" then
    return pandoc.Header(1, { pandoc.RawInline("man", "N\\('EV") }, header.attr)
  end
end

function Code(code)
  code.text = code.text:gsub(" ([%-%.])", "\u{A0}%1")
  return code
end

function Str(str)
  if str.text:find("Ctrl-", 1, true) and str.text:match("^[%w%p]+$") then
    return pandoc.RawInline("man", "\\%" .. str.text:gsub("\\", "\\\\"))
  end
end
