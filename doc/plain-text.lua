-- pandoc's plain writer, made to read well in Notepad (README.txt,
-- OLVASSEL.txt):
--   - a program's text (Markdown's `code`) stands between quotation marks,
--     the document language's (metadata lang: hu „…”, otherwise “…”), which
--     no program prints, so that a reader sees exactly which characters the
--     program prints, a blank at either end included (the sources end such
--     a text in a no-break space, which pandoc keeps, and which is written
--     here as a blank); a placeholder set in *italics* between two pieces
--     of code stays inside the same quotation (`'`*OPTION*`'` is
--     “'OPTION'”);
--   - headings are underlined (= for the first two levels, - for the third);
--   - a definition list's term wraps at the line's width, as text does.

local open, close = "\u{201C}", "\u{201D}"
local columns = 80

-- The text as words that may break a line between them; a blank at either
-- end stays against its quotation mark, and a word that starts with - or .
-- stays with the one before it, as in the manual pages (man-page.lua): a
-- command (`pickfill --help`) or a prompt's dots are never split. A short
-- text (a command, a file name, a word) is never split at all; only a long
-- one, a message, wraps.
local unsplit = 30
local function Quoted(text)
  if utf8.len(text) <= unsplit then
    return pandoc.List({ pandoc.Str(open .. text:gsub("\u{A0}", " ") .. close) })
  end
  local words = pandoc.List()
  for word in text:gmatch("[^ ]+") do
    if #words > 0 and word:match("^[%-%.]") then
      words[#words] = words[#words] .. " " .. word
    else
      words:insert(word)
    end
  end
  if #words == 0 then return pandoc.List({ pandoc.Str(open .. text .. close) }) end
  words[1] = open .. text:match("^ *") .. words[1]
  words[#words] = words[#words] .. text:match(" *$") .. close
  local inlines = pandoc.List()
  for i, word in ipairs(words) do
    if i > 1 then inlines:insert(pandoc.Space()) end
    inlines:insert(pandoc.Str((word:gsub("\u{A0}", " "))))
  end
  return inlines
end

-- Each run of code, with the italic placeholders between its pieces, as
-- one quotation.
local function QuoteCode(inlines)
  local result = pandoc.List()
  local i = 1
  while i <= #inlines do
    if inlines[i].t ~= "Code" then
      result:insert(inlines[i])
      i = i + 1
    else
      local text = inlines[i].text
      i = i + 1
      -- [Space] Emph [Space] Code joins the run.
      while true do
        local j = i
        local between = ""
        if inlines[j] and inlines[j].t == "Space" then between, j = " ", j + 1 end
        if not (inlines[j] and inlines[j].t == "Emph") then break end
        local placeholder = pandoc.utils.stringify(inlines[j])
        j = j + 1
        local after = ""
        if inlines[j] and inlines[j].t == "Space" then after, j = " ", j + 1 end
        if not (inlines[j] and inlines[j].t == "Code") then break end
        text = text .. between .. placeholder .. after .. inlines[j].text
        i = j + 1
      end
      result:extend(Quoted(text))
    end
  end
  return result
end

local underlines = { "=", "=", "-" }

local function Underlined(header)
  local rule = underlines[header.level]
  if not rule then return header end
  local text = pandoc.utils.stringify(header.content)
  local content = header.content:clone()
  content:insert(pandoc.LineBreak())
  content:insert(pandoc.Str(string.rep(rule, utf8.len(text))))
  return pandoc.Para(content)
end

-- The term with a line break where the next word would pass the width.
local function Wrapped(inlines)
  local result = pandoc.List()
  local column = 0
  for i, inline in ipairs(inlines) do
    if inline.t == "Space" then
      local nexts = inlines[i + 1] and utf8.len(pandoc.utils.stringify(inlines[i + 1])) or 0
      if column + 1 + nexts > columns then
        result:insert(pandoc.LineBreak())
        column = 0
      else
        result:insert(inline)
        column = column + 1
      end
    else
      result:insert(inline)
      column = column + (utf8.len(pandoc.utils.stringify(inline)) or 0)
    end
  end
  return result
end

local function DefinitionList(list)
  for _, item in ipairs(list.content) do item[1] = Wrapped(item[1]) end
  return list
end

return {
  {
    Meta = function(meta)
      if meta.lang and pandoc.utils.stringify(meta.lang) == "hu" then
        open = "\u{201E}"
      end
    end,
  },
  { Inlines = QuoteCode, Header = Underlined },
  { DefinitionList = DefinitionList },
}
