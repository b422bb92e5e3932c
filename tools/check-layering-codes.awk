# The codes rule of tools/check-layering.sh: a code is written by its name
# wherever its family has names, so that a renumbering cannot pass unseen.
#
#   awk -v q="'" -f check-layering-codes.awk pass=1 FILES pass=2 FILES pass=3 FILES
#
# A family of codes is an enum, or integer constants that something is
# compared with for equality (==, !=, a case label) and that nothing
# measures. What holds a code is learnt from the tree itself: a field, a
# variable, the result of a procedure, an argument place of a procedure or
# an element of an array that is compared with a named code, switched on one,
# handed one, indexed by one or given one anywhere holds codes everywhere (a
# field is known by its name tree-wide, a local or a parameter within its
# file), and so does the result of a procedure that returns one. Codes travel
# by assignment too: what is given the value of a subject that holds codes
# holds them (a local that takes a field, a field that takes a procedure's
# result). Each of those written as a bare number other than 0 and -1 (none,
# and the truth values) is reported as FILE:LINE: where it is compared,
# switched on, handed, indexed, given to a field, a global or an element, or
# returned; and so is a header field or variable whose codes are spelt only
# in its comment. String and character literals and comments are set aside
# first. A new field cannot slip past: the first named code it meets marks
# it, and a field whose codes only a comment gives is refused until they are
# named.
function clean(s,   at) {
  if (inBlock) {
    at = index(s, "*/")
    if (!at) return ""
    s = substr(s, at + 2)
    inBlock = 0
  }
  gsub(/"([^"\\]|\\.)*"/, "\"\"", s)
  gsub(q "([^" q "\\\\]|\\\\.)*" q, "0", s)
  sub(/\/\/.*/, "", s)
  gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", s)
  at = index(s, "/*")
  if (at) { s = substr(s, 1, at - 1); inBlock = 1 }
  return s
}
# The key of a subject: a field (.NAME), a global or a procedure is known by
# its upper-case name tree-wide, a local or a parameter only in its own
# file; a member of a library type (.size()) is none.
function keyOf(name) {
  if (name ~ /^\.[a-z]/) return ""
  return name ~ /^[.A-Z]/ ? name : FILENAME ":" name
}
# The subject that ends `s`: NAME, NAME() for the result of a procedure or
# NAME[] for an element; "" when `s` ends in anything else.
function subjectBefore(s,   depth, i, c, open, shut, tail, dot) {
  sub(/[ \t]+$/, "", s)
  c = substr(s, length(s), 1)
  if (c == ")" || c == "]") {
    open = c == ")" ? "(" : "["
    shut = c
    depth = 0
    for (i = length(s); i > 0; i--) {
      c = substr(s, i, 1)
      if (c == shut) depth++
      else if (c == open && --depth == 0) break
    }
    if (i <= 0) return ""
    tail = substr(s, 1, i - 1)
    if (match(tail, /[A-Za-z_][A-Za-z0-9_]*[ \t]*$/)) {
      dot = substr(s, 1, RSTART - 1) ~ /(\.|->)[ \t]*$/ ? "." : ""
      tail = substr(tail, RSTART, RLENGTH)
      sub(/[ \t]+$/, "", tail)
      if (tail ~ /^(if|while|for|switch|return|sizeof|and|or|not)$/) return ""
      return dot tail (open == "(" ? "()" : "[]")
    }
    if (open == "(") return subjectBefore(substr(s, i + 1, length(s) - i - 1))
    return ""
  }
  if (match(s, /[A-Za-z_][A-Za-z0-9_]*$/)) {
    tail = substr(s, RSTART, RLENGTH)
    if (tail ~ /^(return|case|else|and|or|not|true|false|nullptr)$/) return ""
    return (substr(s, 1, RSTART - 1) ~ /(\.|->)[ \t]*$/ ? "." : "") tail
  }
  return ""
}
# A bare number at the start of `s` (its text in `number`), not the start of
# an arithmetic expression.
function leadingNumber(s,   rest) {
  if (!match(s, /^[ \t]*-?[ \t]*(0[xX][0-9A-Fa-f]+|[0-9]+)/)) return 0
  number = substr(s, RSTART, RLENGTH)
  gsub(/[ \t]/, "", number)
  rest = substr(s, RSTART + RLENGTH)
  if (rest ~ ("^[A-Za-z0-9_." q "]")) return 0
  if (rest ~ /^[ \t]*([-+*\/%<>]|\[)/) return 0
  return 1
}
# Whether `s` is a named code (or a set of them joined by |), alone.
function namesOnly(s,   n, parts, i, p) {
  n = split(s, parts, "|")
  for (i = 1; i <= n; i++) {
    p = parts[i]
    gsub(/^[ \t(]+|[ \t)]+$/, "", p)
    sub(/^([A-Za-z_][A-Za-z0-9_]*::)+/, "", p)
    if (!(p in named)) return 0
  }
  return 1
}
# 0 (none) and -1 (none, or true) stay plain, except as a case label: a
# switch over codes names every case it takes.
function plain(number) { return (number == "0" && !caseLabel) || number == "-1" }
function fault() { if (!(FILENAME ":" FNR in told)) { told[FILENAME ":" FNR] = 1; print FILENAME ":" FNR ":" } }
# Learns (pass 2) or checks (pass 3) `key` against the operand text `s`.
function weigh(key, s) {
  if (key == "") return
  if (pass == 2) {
    if (match(s, /^[ \t]*([A-Za-z_][A-Za-z0-9_]*::)*[A-Z][A-Z0-9_]*/) && namesOnly(substr(s, RSTART, RLENGTH)) &&
        substr(s, RSTART + RLENGTH) !~ /^[ \t]*[(.[]/)
      coded[key] = 1
  } else if ((key in coded) && leadingNumber(s) && !plain(number)) fault()
}
# The value an assignment or a return gives: the text of `s` up to the first
# `,`, `;`, `)` or `}` outside brackets, trimmed; "" when the line ends first.
function valueOf(s,   depth, i, c, n) {
  depth = 0
  n = length(s)
  # the plain stretch up to the first bracket or end, at once
  match(s, /^[^,;(){}[\]]*/)
  for (i = RLENGTH + 1; i <= n; i++) {
    c = substr(s, i, 1)
    if (c == "(" || c == "[" || c == "{") depth++
    else if (depth == 0 && (c == "," || c == ";" || c == ")" || c == "}")) break
    else if (c == ")" || c == "]" || c == "}") depth--
  }
  if (i > n) return ""
  s = substr(s, 1, i - 1)
  gsub(/^[ \t]+|[ \t]+$/, "", s)
  return s
}
# Whether a value is a named code alone (or a set of them joined by |).
function aName(v) { return v ~ /[A-Z]/ && v !~ /[^A-Za-z0-9_:| \t()]/ && namesOnly(v) }
# The key of the subject that `v` is, whole (a field, a variable, an element
# or a procedure's result), or "": its names joined by `.`, `->` or `::`,
# then at most one call or index that closes the value.
function subjectKey(v,   s, last) {
  if (!match(v, /^([A-Za-z_][A-Za-z0-9_]*[ \t]*(\.|->|::)[ \t]*)*[A-Za-z_][A-Za-z0-9_]*/)) return ""
  last = substr(v, 1, RLENGTH)
  if (substr(v, RLENGTH + 1) !~ /^[ \t]*([[(].*[])])?$/) return ""
  sub(/^.*[^A-Za-z0-9_]/, "", last)
  s = subjectBefore(v)
  return s != "" && s ~ ("^\\.?" last "(\\(\\)|\\[\\])?$") ? keyOf(s) : ""
}
# What a subject is given, learnt (pass 2) or checked (pass 3): `key` that is
# given a named code holds codes, and so does one given the value of a subject
# that holds them (a link, followed once every file has been read; a
# procedure's result passes codes on only when the procedure returns named
# codes, not when a caller merely compares it with one, as with a reader of
# bytes compared with a format's mark). A bare number given to a subject that
# holds codes is reported; `checked` says whether this one is.
function given(key, v, linked, checked,   from) {
  if (key == "") return
  if (pass == 2) {
    if (aName(v)) coded[key] = 1
    else if (linked && (from = subjectKey(v)) != "" && from != key) { links++; linkTo[links] = key; linkFrom[links] = from }
  } else if (checked && (key in coded) && v ~ /^-?[ \t]*(0[xX][0-9A-Fa-f]+|[0-9]+)$/) {
    number = v
    gsub(/[ \t]/, "", number)
    if (!plain(number)) fault()
  }
}
# Every assignment on the line: a plain `=`, not a comparison or a compound
# one. A declaration of an upper-case name outside a procedure gives a
# record's field its first value (and names a global besides, checked but not
# learnt from: a global and a field may share a name). A bare number is
# reported where a field, a global or an element is given it, not a local (a
# local's name stands for different things in a file's procedures); a
# constant's value is no assignment.
function assignments(line,   rest, seen, left, s, v, field) {
  if (line ~ /(^|[^A-Za-z0-9_])constexpr[^A-Za-z0-9_]/) constants = 1
  if (constants) {
    if (index(line, ";")) constants = 0
    return
  }
  rest = line
  seen = ""
  while (match(rest, /[^=!<>+*\/%&|^-]=[^=]/)) {
    left = seen substr(rest, 1, RSTART)
    seen = left "="
    rest = substr(rest, RSTART + 2)
    if (left ~ /(^|[^A-Za-z0-9_])operator[^A-Za-z0-9_]/) continue
    # only a name or a subject teaches, and only a number is checked
    if (pass == 2 ? rest !~ /^[ \t]*[A-Za-z_(]/ : rest !~ /^[ \t]*-?[ \t]*[0-9]/) continue
    s = subjectBefore(left)
    if (s == "" || s ~ /\(\)$/ || (v = valueOf(rest)) == "") continue
    field = proc == "" && s ~ /^[A-Z]/ && match(left, /[A-Za-z0-9_>*&][ \t*&]+[A-Z][A-Z0-9_]*[ \t]*$/)
    given(field ? "." s : keyOf(s), v, 1, s ~ /^\.?[A-Z]/)
    if (field) given(s, v, 0, 1)
  }
}
# The procedure a line is in: `proc` is its key while its body is read, ""
# outside one. A body opens with the first brace after a head NAME(...) (its
# qualifiers aside) read since the last `;` or brace outside any procedure;
# a lambda's returns count as its procedure's.
function procedures(line,   s, at, head, before, name) {
  if (proc != "") return line
  s = line
  while ((at = index(s, "{")) > 0) {
    head = sig " " substr(s, 1, at - 1)
    sub(/^.*[;}]/, "", head)
    sig = ""
    before = substr(line, 1, length(line) - length(s) + at - 1)
    s = substr(s, at + 1)
    if (match(head, /[A-Za-z_~][A-Za-z0-9_:~]*[ \t]*\([^()]*\)[A-Za-z0-9_ \t:&<>*-]*$/)) {
      name = substr(head, RSTART, RLENGTH)
      sub(/[ \t]*\(.*$/, "", name)
      sub(/^.*::/, "", name)
      if (name ~ /^(if|while|for|switch|catch|return|sizeof|decltype|alignas|noexcept)$/) continue
      proc = keyOf(name "()")
      procDepth = depth + gsub(/\{/, "{", before) - gsub(/\}/, "}", before)
      return s
    }
  }
  s = sig " " s
  sub(/^.*[;}]/, "", s)
  sig = s
  return ""
}
# Every return of the procedure on the text of its body `s`: a procedure that
# returns a named code gives codes, and one whose result holds codes returns
# no bare number.
function returns(s,   v) {
  if (proc == "") return
  while (match(s, /(^|[^A-Za-z0-9_])return[ \t(]/)) {
    s = substr(s, RSTART + RLENGTH - 1)
    if (pass == 2 ? s !~ /^[ \t(]*[A-Za-z_]/ : s !~ /^[ \t(]*-?[ \t]*[0-9]/ || !(proc in coded)) continue
    v = valueOf(s ";")
    if (v == "" || !index(s, ";")) continue
    given(proc, v, 0, 1)
    if (pass == 2 && aName(v)) returnsNamed[proc] = 1
  }
}
# Every argument of every call on the line that closes on it.
function calls(line,   rest, name, at, depth, tail, c, args, n, a, k) {
  rest = line
  while (match(rest, /[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/)) {
    name = substr(rest, RSTART, RLENGTH)
    sub(/[ \t]*\($/, "", name)
    rest = substr(rest, RSTART + RLENGTH)
    if (name ~ /^(if|while|for|switch|return|sizeof|alignof|decltype|static_cast|reinterpret_cast|const_cast|defined|catch)$/) continue
    # the arguments up to the bracket that closes the call, read a plain
    # stretch at a time, with the commas between them marked
    depth = 1
    args = ""
    tail = rest
    while (match(tail, /[][(){},]/)) {
      c = substr(tail, RSTART, 1)
      args = args substr(tail, 1, RSTART - 1)
      tail = substr(tail, RSTART + 1)
      if (c == "(" || c == "[" || c == "{") depth++
      else if (c == ")" || c == "]" || c == "}") { if (--depth == 0) break }
      args = args (depth == 1 && c == "," ? "\001" : c)
    }
    if (depth != 0) continue
    n = split(args, a, "\001")
    for (k = 1; k <= n; k++) {
      if (pass == 2) { if (name ~ /^[A-Z]/ && a[k] ~ /[A-Z]/ && namesOnly(a[k])) coded[name "(" k] = 1 }
      else if ((name "(" k in coded) && a[k] ~ /^[ \t]*-?(0[xX][0-9A-Fa-f]+|[0-9]+)[ \t]*$/) {
        number = a[k]
        gsub(/[ \t]/, "", number)
        if (!plain(number)) fault()
      }
    }
  }
}
FNR == 1 { inBlock = 0; inEnum = 0; depth = 0; top = 0; proc = ""; sig = ""; constants = 0 }
pass == 1 {
  line = clean($0)
  if (!inEnum && match(line, /(^|[^A-Za-z0-9_])enum([ \t]+(class|struct))?([ \t]+[A-Za-z_][A-Za-z0-9_]*)?([ \t]*:[^{;]*)?\{/)) {
    inEnum = 1
    line = substr(line, RSTART + RLENGTH)
  }
  if (inEnum) {
    at = index(line, "}")
    if (at) { line = substr(line, 1, at - 1); inEnum = 0 }
    n = split(line, parts, ",")
    for (i = 1; i <= n; i++)
      if (match(parts[i], /^[ \t]*[A-Z][A-Z0-9_]*/)) {
        name = substr(parts[i], RSTART, RLENGTH)
        gsub(/[ \t]/, "", name)
        named[name] = 1
      }
  } else if (line ~ /^[ \t]*((static|inline)[ \t]+)*constexpr[ \t]+(u?int(8|16|32|64)_t|int|long)[ \t]/ && line !~ /\(/) {
    while (match(line, /[A-Z][A-Z0-9_]*[ \t]*=[^=,;]*/)) {
      name = substr(line, RSTART, RLENGTH)
      value = name
      sub(/[ \t]*=.*$/, "", name)
      sub(/^[^=]*=[ \t]*/, "", value)
      sub(/[ \t]+$/, "", value)
      if (value != "0" && value != "-1") constant[name] = 1
      line = substr(line, RSTART + RLENGTH)
    }
  }
  rest = line
  while (match(rest, /([=!]=[ \t]*|case[ \t]+)([A-Za-z_][A-Za-z0-9_]*::)*[A-Z][A-Z0-9_]*/)) {
    name = substr(rest, RSTART, RLENGTH)
    sub(/^([=!]=[ \t]*|case[ \t]+)([A-Za-z_][A-Za-z0-9_]*::)*/, "", name)
    equated[name] = 1
    rest = substr(rest, RSTART + RLENGTH)
  }
  rest = line
  gsub(/->|<<|>>/, " ", rest)
  while (match(rest, /([<>]=?|[-+*\/%])[ \t]*[A-Z][A-Z0-9_]*|[A-Z][A-Z0-9_]*[ \t]*([<>]=?|[-+*\/%])/)) {
    name = substr(rest, RSTART, RLENGTH)
    gsub(/[^A-Z0-9_]/, "", name)
    measured[name] = 1
    rest = substr(rest, RSTART + RLENGTH)
  }
  rest = line
  while (match(rest, /[A-Za-z_][A-Za-z0-9_:>]*[ \t*&]+[A-Za-z_][A-Za-z0-9_]*\[[ \t]*[A-Z][A-Z0-9_]*[ \t]*\]/)) {
    name = substr(rest, RSTART, RLENGTH)
    rest = substr(rest, RSTART + RLENGTH)
    if (name ~ /^(return|case|else|delete|throw)[ \t]/) continue
    sub(/^.*\[[ \t]*/, "", name)
    sub(/[ \t]*\]$/, "", name)
    measured[name] = 1
  }
  next
}
# A constant is a code when something is compared with it for equality or
# switched on it and nothing measures it (orders it, adds to it or scales
# it); the others are quantities: capacities, sizes, colours.
pass == 2 && !settled {
  for (name in constant) if ((name in equated) && !(name in measured)) named[name] = 1
  settled = 1
}
# What a subject is given from another that holds codes: followed until
# nothing more is learnt.
pass == 3 && !linked {
  do {
    learnt = 0
    for (i = 1; i <= links; i++)
      if ((linkFrom[i] in coded) && (linkFrom[i] !~ /\(\)$/ || (linkFrom[i] in returnsNamed)) && !(linkTo[i] in coded)) {
        coded[linkTo[i]] = 1
        learnt = 1
      }
  } while (learnt)
  linked = 1
}
# A field or variable of a header whose codes are spelt only in its comment
# ("// 0 none, 1 a winner, 2 a draw"): its codes get names. Truth values
# (-1 and 0) are not codes.
pass == 3 && FILENAME ~ /\.h$/ && $0 ~ /^[ \t]*(extern[ \t]+)?(u?int(8|16|32|64)_t|int)[ \t]+[][A-Za-z0-9_, ]+([ \t]*=[^;]+)?;[ \t]*\/\// {
  note = $0
  sub(/^[^\/]*\/\//, "", note)
  pairs = 0
  meaningful = 0
  while (match(note, /(^|[ ,;(])-?[0-9]+ [a-z]/)) {
    value = substr(note, RSTART, RLENGTH)
    gsub(/[^-0-9]/, "", value)
    pairs++
    if (value != "0" && value != "-1") meaningful = 1
    note = substr(note, RSTART + RLENGTH)
  }
  if (pairs >= 2 && meaningful) fault()
}
{
  line = clean($0)
  # comparisons
  rest = line
  seen = ""
  while (match(rest, /[=!]=/)) {
    left = seen substr(rest, 1, RSTART - 1)
    right = substr(rest, RSTART + 2)
    seen = left substr(rest, RSTART, 2)
    rest = right
    s = subjectBefore(left)
    if (s != "") weigh(keyOf(s), right)
  }
  # switches and their case labels
  if (match(line, /switch[ \t]*\(.*\)[ \t]*\{/)) {
    subject = substr(line, RSTART, RLENGTH)
    sub(/^switch[ \t]*\(/, "", subject)
    sub(/\)[ \t]*\{$/, "", subject)
    top++
    subjects[top] = subjectBefore(subject)
    if (subjects[top] != "") subjects[top] = keyOf(subjects[top])
    opened[top] = depth
  }
  if (top > 0 && match(line, /(^|[^A-Za-z0-9_])case[ \t]+[^:]+:/)) {
    label = substr(line, RSTART, RLENGTH)
    sub(/^.*case[ \t]+/, "", label)
    sub(/[ \t]*:$/, "", label)
    caseLabel = 1
    weigh(subjects[top], label)
    caseLabel = 0
  }
  # elements indexed by a code
  rest = line
  while (match(rest, /[A-Za-z_][A-Za-z0-9_]*\[[^]\[]*\]/)) {
    before = substr(rest, 1, RSTART - 1)
    dot = before ~ /(\.|->)[ \t]*$/ ? "." : ""
    # a declaration's bound is a size, not an element
    declared = match(before, /[A-Za-z_][A-Za-z0-9_:>*&]*[ \t*&]+$/) && substr(before, RSTART) !~ /^(return|case|else|delete|throw)[ \t]/
    match(rest, /[A-Za-z_][A-Za-z0-9_]*\[[^]\[]*\]/)
    name = dot substr(rest, RSTART, RLENGTH)
    index_ = name
    sub(/\[.*$/, "", name)
    sub(/^[^[]*\[/, "", index_)
    sub(/\]$/, "", index_)
    rest = substr(rest, RSTART + RLENGTH)
    if (keyOf(name) != "" && !declared) weigh(keyOf(name) "[", index_)
  }
  calls(line)
  assignments(line)
  returns(procedures(line))
  depth += gsub(/\{/, "{", line) - gsub(/\}/, "}", line)
  if (proc != "" && depth <= procDepth) proc = ""
  while (top > 0 && depth <= opened[top]) top--
}
