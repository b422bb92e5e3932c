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
# handed one or indexed by one anywhere holds codes everywhere (a field is
# known by its name tree-wide, a local or a parameter within its file). Each
# of those written as a bare number other than 0 and -1 (none, and the truth
# values) is reported as FILE:LINE:, and so is a header field or variable whose
# codes are spelt only in its comment. String and character literals and
# comments are set aside first. A new field cannot slip past: the first named
# code it meets marks it, and a field whose codes only a comment gives is
# refused until they are named.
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
# Every argument of every call on the line that closes on it.
function calls(line,   rest, name, at, depth, i, c, args, n, a, k) {
  rest = line
  while (match(rest, /[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/)) {
    name = substr(rest, RSTART, RLENGTH)
    sub(/[ \t]*\($/, "", name)
    rest = substr(rest, RSTART + RLENGTH)
    if (name ~ /^(if|while|for|switch|return|sizeof|alignof|decltype|static_cast|reinterpret_cast|const_cast|defined|catch)$/) continue
    depth = 1
    args = ""
    for (i = 1; i <= length(rest); i++) {
      c = substr(rest, i, 1)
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
FNR == 1 { inBlock = 0; inEnum = 0; depth = 0; top = 0 }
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
  # an assignment of a bare number to a field, a global or an element
  if (pass == 3 && match(line, /[A-Za-z_][A-Za-z0-9_\]\[)(]*[ \t]*=[ \t]*-?[0-9]/) && substr(line, RSTART) !~ /^[A-Za-z_0-9\]\[)(]*[ \t]*==/) {
    end = RSTART + RLENGTH - 1
    left = substr(line, 1, end)
    sub(/[ \t]*=[ \t]*-?[0-9]$/, "", left)
    right = substr(line, end)
    if (substr(line, end - 1, 1) == "-") right = "-" right
    s = subjectBefore(left)
    if (s ~ /^\.?[A-Z]/ && (s in coded) && line !~ /constexpr/ && leadingNumber(right) && !plain(number) && right !~ /^-?[0-9xXa-fA-F]+[ \t]*[,)]/) fault()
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
  depth += gsub(/\{/, "{", line) - gsub(/\}/, "}", line)
  while (top > 0 && depth <= opened[top]) top--
}
