-- pandoc's man writer, for the manual pages' sources: the Hungarian NAME
-- heading, written `# NÉV` so that it reads as itself on a repository's
-- web view, goes into the roff in groff's own spelling of É, N\('EV, which
-- the manual's index (lexgrog, mandb) reads as the name section; pandoc's
-- N\['E]V it does not.
function Header(header)
  if header.level == 1 and pandoc.utils.stringify(header.content) == "NÉV" then
    return pandoc.Header(1, { pandoc.RawInline("man", "N\\('EV") }, header.attr)
  end
end
