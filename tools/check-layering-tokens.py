#!/usr/bin/env python3
"""The token rule of tools/check-layering.sh: codes written by their names,
which needs to read C++ as tokens and which the compiler does not hold while
the codes are plain integers.

    check-layering-tokens.py check SRCDIR [EARLIER]  one FILE:LINE: MESSAGE a fault

It reads every .h and .cpp file below SRCDIR (the generated faces, in
folders named facedata, hold only glyph data and are left out) and prints
what it finds sorted by file and line. It is the layering check's last step
(the shell script hands over to it with the count of the include faults it
found, EARLIER): it prints the bare codes and the private second names of
keys, modifiers and mouse buttons, and exits 1 when it or the include rules
found any, 0 when none did. A SRCDIR that is not a folder ends it with
status 2, and a checker that stops on the way (a file it cannot read, a
fault of its own) with status 3: what it has not read it has not passed.
Comments, string and character literals and
preprocessor lines are set aside by the tokenizer, so a statement, a
comparison or a call may run over as many lines as it likes.

Codes by their names. A family of codes is an enum, or integer constants
that something is compared with for equality (==, !=, a case label) and that
nothing measures (orders, adds to, scales, or sizes an array with). What
holds a code is learnt from the tree itself: a field, a global, a local or a
parameter, the result of a procedure or of a slot (a field called as a
procedure), an argument place of a procedure, an element of an array, or the
index of one, that is compared with a named code, switched on one, handed
one, indexed by one, given one (alone, as either side of `?:`, or in a brace
list) or returns one, holds codes everywhere: a field or an upper-case name
tree-wide, a lower-case local, parameter or procedure within its file. Codes
travel by assignment too: what is given a subject that holds codes holds
them, a parameter holds what its callers hand it, a slot returns what the
procedure or lambda it is filled with returns, and a procedure returns what
it returns. A procedure's result passes codes on only when the procedure
returns codes, not when a caller merely compares it with one (a reader of
bytes compared with a format's mark). Each subject that holds codes written
with a bare number other than 0 and -1 (none, and the truth values; 0 too in
a case label) is reported where it is compared, switched on, handed, indexed,
given to a field, a global or an element, or returned, and so is a bare
number beside a named code in a list of codes (an array's brace list, or the
list a range-for walks). A field or variable of a header whose codes are
spelt only in its comment ("// 0 none, 1 a winner, 2 a draw") is reported
too. A file-local helper's arguments are not codes because a caller hands it
one: a range helper takes codes and bounds in the same places; its parameter
holds what it is handed, and a caller's number is reported only where the
helper's own body compares the parameter with a named code; but a bound
handed to a range helper (a procedure that orders one parameter against
others) beside a named code is a code written as a number.

A number is also refused where the names say which it is, though 0 and -1
pass elsewhere: a zero given to, compared with or ordered against a subject
that itself meets a named code whose value is 0 (the family names its zero:
`WEAPONCONTROLMODE != 0` beside `CLIENTWEAPONMODENONE`), and a number other
than 0 ordered against a subject that holds codes (`command.KIND < 1`,
`>= 4`) where it is the value of a code that subject meets. A field's name is
shared by many records, so there the codes counted are those met by the
field of the same record (the variable's declared record); a subject that
meets two names of that value has no one name for it, and a name the file
cannot see (it includes no header that gives it) is no name it could have
written. A default argument is given to its argument place; a `?:` whose
one side is a named code gives both sides; a designated (`.KIND = 3`) or a
positional (`COMMAND{2, 5}`) record literal gives the record's fields in
their order; and a macro's replacement is read as a statement of its own.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*["<]([^">]+)[">]', re.M)
INTEGER = re.compile(r"^(0[xX][0-9A-Fa-f']+|[0-9][0-9']*)[uUlL]*$")
UPPER = re.compile(r"^[A-Z][A-Z0-9_]*$")
TOKEN = re.compile(
    r"""(?P<space>[ \t\r\f\v]+)
      | (?P<newline>\n)
      | (?P<comment>//[^\n]*|/\*.*?\*/)
      | (?P<raw>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
      | (?P<string>(?:u8|[uUL])?"(?:[^"\\\n]|\\.)*")
      | (?P<char>(?:u8|[uUL])?'(?:[^'\\\n]|\\.)+')
      | (?P<number>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][-+])*)
      | (?P<name>[A-Za-z_][A-Za-z0-9_]*)
      | (?P<punct>\.\.\.|<<=|>>=|->\*|::|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||\+=|-=|\*=|/=|%=|&=|\|=|\^=|\.\*|.)""",
    re.S | re.X,
)
# Keywords that may stand before `(` without being a call.
NOT_CALLS = {
    "if", "while", "for", "switch", "return", "sizeof", "alignof", "alignas", "decltype", "static_cast",
    "reinterpret_cast", "const_cast", "dynamic_cast", "defined", "catch", "noexcept", "static_assert", "operator",
    "co_return", "throw", "new", "delete", "typeid", "requires",
}
# Where an operand of a comparison or an assignment's value begins or ends.
OPEN_BOUNDARY = {"(", ",", "&&", "||", "!", "?", ":", "=", "return", "{", ";", "[", "}", "case", "co_return"}
CLOSE_BOUNDARY = {")", ",", ";", "&&", "||", "?", ":", "]", "}", "==", "!="}
INTEGER_TYPES = {"int", "long", "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t",
                 "uint64_t"}
MEASURES = {"<", ">", "<=", ">=", "+", "-", "*", "/", "%"}
HEADER_NOTE = re.compile(
    r"^[ \t]*(extern[ \t]+)?(u?int(8|16|32|64)_t|int)[ \t]+[][A-Za-z0-9_, ]+([ \t]*=[^;]+)?;[ \t]*//(.*)$")
NOTE_PAIR = re.compile(r"(^|[ ,;(])(-?[0-9]+) [a-z]")


class Tok:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind, self.text, self.line = kind, text, line


def tokenize(text):
    """The file's tokens with their lines, preprocessor lines, comments and
    white space left out; literals keep their kind but not their text."""
    tokens = []
    line = 1
    at = 0
    start_of_line = True
    n = len(text)
    while at < n:
        if start_of_line:
            m = re.match(r"[ \t]*#", text[at:at + 200])
            if m:
                # a directive runs to the end of its line and its continuations
                first_line = line
                end = at
                while True:
                    nl = text.find("\n", end)
                    if nl < 0:
                        end = n
                        break
                    if text[nl - 1] == "\\":
                        line += 1
                        end = nl + 1
                        continue
                    end = nl
                    break
                tokens += macro_body(text[at:end], first_line)
                at = end
                continue
        m = TOKEN.match(text, at)
        if not m:
            at += 1
            continue
        kind = m.lastgroup
        value = m.group(0)
        at = m.end()
        if kind == "newline":
            line += 1
            start_of_line = True
            continue
        if kind == "space":
            continue
        start_of_line = False
        if kind == "comment":
            line += value.count("\n")
            continue
        if kind in ("raw", "string"):
            tokens.append(Tok("string", '""', line))
            line += value.count("\n")
            continue
        tokens.append(Tok(kind, value, line))
    return tokens


DEFINE = re.compile(r"[ \t]*#[ \t]*define[ \t]+[A-Za-z_][A-Za-z0-9_]*(\([^)]*\))?")


def macro_body(directive, line):
    """A macro's replacement read as a statement of its own, every token on
    the line the definition starts on, so that a code written as a number
    inside a macro is found as it is anywhere else; nothing for any other
    directive, or for a body whose brackets do not pair."""
    m = DEFINE.match(directive)
    if not m:
        return []
    body = tokenize(directive[m.end():].replace("\\\n", " \n").replace("\n", " "))
    depth = 0
    for t in body:
        if t.text in ("(", "[", "{"):
            depth += 1
        elif t.text in (")", "]", "}"):
            depth -= 1
        if depth < 0:
            return []
    if depth != 0 or not body:
        return []
    for t in body:
        t.line = line
    return body + [Tok("punct", ";", line)]


BRACKETS = {"(": ")", "[": "]", "{": "}", ")": "(", "]": "[", "}": "{"}


def partner(tokens, i, step):
    """The index of the bracket that pairs with the one at i, searching
    forward (step 1) or back (step -1); -1 when there is none."""
    here = tokens[i].text
    other = BRACKETS[here]
    depth = 0
    j = i
    while 0 <= j < len(tokens):
        t = tokens[j].text
        if t == here:
            depth += 1
        elif t == other:
            depth -= 1
            if depth == 0:
                return j
        j += step
    return -1


def matching(tokens, i):
    """The index of the bracket that closes the one at i (or -1)."""
    return partner(tokens, i, 1)


def opening(tokens, j):
    """The index of the bracket that opens the one that closes at j (or -1)."""
    return partner(tokens, j, -1)


class FileModel:
    """A file's tokens with what the rules need of its structure: the
    procedure each token is in, the switches and their case labels, and
    enums."""

    def __init__(self, rel, text):
        self.rel = rel
        self.text = text
        self.tokens = tokenize(text)
        n = len(self.tokens)
        self.proc = [None] * n        # the key of the procedure a token is in
        self.enum_bodies = []         # (open, close) of each enum's braces
        self.switches = []            # (subject tokens range, body open, body close)
        self.procs = []               # (key, name, open, close, parameter names)
        self.head_of = {}             # a token of a procedure's head -> the procedure's key
        self.records = []             # (open, close, name) of each record's braces
        self.declared = {}            # (procedure key or None, variable) -> the record it is declared as
        self.structure()
        self.declarations()

    def declarations(self):
        """The records a file's variables and parameters are declared as
        (`const COMMAND& command`, `GAMESTATE game{}`), and its records'
        bodies."""
        toks = self.tokens
        n = len(toks)
        for i, t in enumerate(toks):
            if t.text in ("struct", "class") and i + 2 < n and toks[i + 1].kind == "name":
                o = i + 2
                while o < n and toks[o].text not in ("{", ";", "("):
                    o += 1
                if o < n and toks[o].text == "{":
                    shut = matching(toks, o)
                    if shut > 0:
                        self.records.append((o, shut, toks[i + 1].text))
            if t.kind != "name" or i + 1 >= n or toks[i + 1].text not in (",", ")", ";", "=", "{", "[", ":"):
                continue
            k = i - 1
            while k >= 0 and toks[k].text in ("&", "*", "&&", "const"):
                k -= 1
            if k < 0 or k == i - 1 and toks[k].kind != "name":
                continue
            if toks[k].kind != "name" or not UPPER.match(toks[k].text) or (k >= 1 and toks[k - 1].text in (".", "->")):
                continue
            self.declared.setdefault((self.proc[i] or self.head_of.get(i), t.text), toks[k].text)

    def record_at(self, i):
        """The innermost record whose body holds the token at i, or None."""
        inside = [(o, name) for o, shut, name in self.records if o < i < shut]
        return max(inside)[1] if inside else None

    def structure(self):
        toks = self.tokens
        n = len(toks)
        i = 0
        stack = []  # (kind, close index)
        statement_start = 0
        while i < n:
            t = toks[i].text
            if t == "{":
                close = matching(toks, i)
                if close < 0:
                    break
                kind = self.what_opens(i, statement_start)
                if kind == "enum":
                    self.enum_bodies.append((i, close))
                    i = close + 1
                    statement_start = i
                    continue
                if kind[0] == "proc":
                    _, name, params, head = kind
                    key = self.proc_key(name)
                    self.procs.append((key, name, i, close, params))
                    for k in range(head, i):
                        self.head_of[k] = key
                    for k in range(i, close + 1):
                        self.proc[k] = key
                    i = close + 1
                    statement_start = i
                    continue
                i += 1
                statement_start = i
                continue
            if t in (";", "}"):
                statement_start = i + 1
            i += 1
        # switches: anywhere
        for i, tok in enumerate(toks):
            if tok.text == "switch" and i + 1 < n and toks[i + 1].text == "(":
                shut = matching(toks, i + 1)
                if shut > 0 and shut + 1 < n and toks[shut + 1].text == "{":
                    self.switches.append(((i + 2, shut), shut + 1, matching(toks, shut + 1)))

    def proc_key(self, name):
        return name + "()" if UPPER.match(name) else self.rel + ":" + name + "()"

    def what_opens(self, i, statement_start):
        """What the brace at i opens, outside any procedure: an enum, a
        procedure's body ("proc", name, parameters) or anything else."""
        toks = self.tokens
        head = [t.text for t in toks[statement_start:i]]
        if "enum" in head and "=" not in head:
            return "enum"
        # a procedure: NAME ( ... ) qualifiers {
        j = i - 1
        while j >= statement_start and toks[j].text != ")":
            if toks[j].text in ("=", ";", "(", "[", ","):
                return ("other",)
            j -= 1
        if j < statement_start:
            return ("other",)
        o = opening(toks, j)
        if o <= statement_start or toks[o - 1].kind != "name":
            return ("other",)
        name = toks[o - 1].text
        if name in NOT_CALLS or name in ("struct", "class", "namespace", "union", "enum"):
            return ("other",)
        return ("proc", name, self.parameters(o, j), o)

    def parameters(self, o, shut):
        """The names of a procedure's parameters, in order (None where a
        parameter has no name)."""
        toks = self.tokens
        names = []
        depth = 0
        last = None
        seen_default = False
        for k in range(o + 1, shut + 1):
            t = toks[k]
            if t.text in ("(", "[", "{", "<"):
                depth += 1
            elif t.text in (")", "]", "}", ">") and k != shut:
                depth -= 1
            if (t.text == "," and depth == 0) or k == shut:
                names.append(last)
                last = None
                seen_default = False
                continue
            if depth == 0 and t.text == "=":
                seen_default = True
            if depth == 0 and t.kind == "name" and not seen_default:
                last = t.text
        if names == [None] and shut == o + 1:
            return []
        return names

    def local_key(self, name, at=None, proc=None):
        """An upper-case name is known tree-wide; a lower-case local or
        parameter within its procedure (the token at `at` is in it, or it is
        a parameter of `proc`), and outside any procedure within its file."""
        if UPPER.match(name):
            return name
        if proc is None and at is not None:
            proc = self.proc[at]
        return (proc[:-2] if proc else self.rel) + ":" + name


class Atom:
    """An operand read whole: a named code (or several joined by |), an
    integer written as a number, or a subject (its key)."""
    __slots__ = ("kind", "value", "line", "first", "last")

    def __init__(self, kind, value, line, first, last):
        self.kind, self.value, self.line, self.first, self.last = kind, value, line, first, last


def integer(number):
    """The value of an integer literal (with its sign, if any)."""
    digits = number.replace("'", "").rstrip("uUlL")
    negative = digits.startswith("-")
    digits = digits.lstrip("-")
    if digits[:2] in ("0x", "0X"):
        value = int(digits, 16)
    elif len(digits) > 1 and digits.startswith("0"):
        value = int(digits, 8)
    else:
        value = int(digits)
    return -value if negative else value


def number_value(toks):
    """The value of a bare integer (or a negated one) at the head of toks,
    when it stands alone before a comma or the end; None otherwise."""
    if toks and toks[0].kind == "number" and INTEGER.match(toks[0].text):
        if len(toks) == 1 or toks[1].text in (",", "}"):
            return integer(toks[0].text)
    if len(toks) >= 2 and toks[0].text == "-" and toks[1].kind == "number" and INTEGER.match(toks[1].text):
        return -integer(toks[1].text)
    return None


def plain(number, case_label):
    value = integer(number)
    return (value == 0 and not case_label) or value == -1


class Checker:
    def __init__(self, files):
        self.files = files
        self.named = set()
        self.coded = set()
        self.held = set()      # parameters that hold codes only because a caller hands them one
        self.why = {}          # where a key was first learnt (VARDANE_CODES_WHY=1 prints it)
        self.gives = set()     # results that pass codes on: procedures and slots that return codes
        self.links = []        # (to, from): `to` holds what `from` holds
        self.returns = []      # (procedure, subject) a procedure returns a subject
        self.checks = []       # (key, rel, line, number, case label)
        self.list_faults = set()
        self.faults = set()
        self.values = {}       # a named code's value, where it is written as a number or counted in an enum
        self.zero_names = set()  # codes whose value is 0: where one is named, 0 is written by its name
        self.met = {}          # key -> the named codes it meets, is given or returns
        self.fields = {}       # a record's fields in their order (None where a macro gives some)
        self.ranges = {}       # a range helper's argument place -> its places that are ordered one with another
        self.order_checks = []  # (key, rel, line, number, record's field) a subject ordered against a number
        self.bounds = []       # (argument place, file, argument atoms) of every call
        self.literal_checks = []  # (record's field, rel, line, number) a record literal gives
        self.globals = {}      # a global's name -> the record it is declared as
        self.homes = {}        # a named code -> the file that gives it its value
        self.reading = None
        self.seen = {}         # a file -> the files it includes, directly or not, and itself
        self.includes = {f.rel: INCLUDE.findall(f.text) for f in files}
        for f in files:
            for (scope, name), record in f.declared.items():
                if scope is None and UPPER.match(name):
                    self.globals.setdefault(name, record)

    # ---- the families of codes ----
    def learn_names(self):
        constants, equated, measured, zeros = set(), set(), set(), set()
        for f in self.files:
            toks = f.tokens
            for (o, c) in f.enum_bodies:
                expect = True
                depth = 0
                value = -1
                for k in range(o + 1, c):
                    t = toks[k]
                    if t.text in ("(", "{", "["):
                        depth += 1
                    elif t.text in (")", "}", "]"):
                        depth -= 1
                    elif t.text == "," and depth == 0:
                        expect = True
                        continue
                    if expect and t.kind == "name":
                        given = number_value(toks[k + 2:k + 4]) if toks[k + 1].text == "=" else None
                        value = given if given is not None else (
                            value + 1 if value is not None and toks[k + 1].text != "=" else None)
                        if UPPER.match(t.text):
                            self.named.add(t.text)
                            if value is not None:
                                self.values[t.text] = value
                                self.homes.setdefault(t.text, f.rel)
                        expect = False
            self.record_fields(f)
            n = len(toks)
            self.reading = f.rel
            for i, t in enumerate(toks):
                if t.text == "constexpr":
                    k = i + 1
                    while k < n and toks[k].text in ("static", "inline", "const"):
                        k += 1
                    if k < n and toks[k].text in INTEGER_TYPES:
                        end = k
                        while end < n and toks[end].text != ";":
                            end += 1
                        body = toks[k + 1:end]
                        if not any(b.text == "(" for b in body):
                            self.constant_names(body, constants, zeros)
                if t.text in ("==", "!=", "case") and i + 1 < n:
                    k = i + 1
                    while k + 2 < n and toks[k].kind == "name" and toks[k + 1].text == "::":
                        k += 2
                    if toks[k].kind == "name" and UPPER.match(toks[k].text):
                        equated.add(toks[k].text)
                if t.text in MEASURES:
                    for k in (i - 1, i + 1):
                        if 0 <= k < n and toks[k].kind == "name" and UPPER.match(toks[k].text):
                            measured.add(toks[k].text)
                # a declaration's bound is a size
                if t.text == "[" and i >= 2 and toks[i - 1].kind == "name" and self.declares(toks, i - 1):
                    shut = matching(toks, i)
                    for k in range(i + 1, shut if shut > 0 else i + 1):
                        if toks[k].kind == "name" and UPPER.match(toks[k].text):
                            measured.add(toks[k].text)
                # a template argument is a size or a type
                if t.text == "<" and i + 2 < n and toks[i + 2].text == ">" and toks[i + 1].kind == "name":
                    measured.add(toks[i + 1].text)
        self.named |= {c for c in constants if c in equated and c not in measured}
        # A constant 0 that something is compared with names the zero of its
        # family (none of them, as a rule) though it is no code by itself.
        self.zero_names = {z for z in zeros if z in equated and z not in measured}
        self.zero_names |= {name for name, value in self.values.items() if value == 0}

    def record_fields(self, f):
        """The fields of each record the file defines, in their order: a
        positional brace list gives them its elements in that order."""
        toks = f.tokens
        for o, shut, record in f.records:
            names = []
            start = o + 1
            for k in Checker.outside_brackets(toks, o + 1, shut - 1):
                if toks[k].text != ";":
                    continue
                statement = toks[start:k]
                start = k + 1
                texts = [x.text for x in statement]
                if not statement or texts[0] in ("static", "using", "friend", "typedef", "enum", "struct",
                                                 "class", "constexpr") or "(" in texts[:texts.index("=")
                                                                                      if "=" in texts else None]:
                    continue
                if len(statement) == 1:
                    names = None  # a macro gives fields whose order is not read here
                    break
                # each declarator's name is the last name before its first
                # value, its bound or its end
                depth = 0
                last = None
                done = False
                for x in statement + [Tok("punct", ",", 0)]:
                    if depth == 0 and x.text == ",":
                        names.append(last)
                        last, done = None, False
                        continue
                    if x.text in ("(", "[", "{", "<"):
                        done = done or (depth == 0 and x.text != "<")
                        depth += 1
                    elif x.text in (")", "]", "}", ">"):
                        depth -= 1
                    elif depth == 0 and x.text == "=":
                        done = True
                    elif depth == 0 and x.kind == "name" and not done:
                        last = x.text
            self.fields.setdefault(record, names)

    def constant_names(self, body, constants, zeros):
        k = 0
        while k < len(body):
            if body[k].kind == "name" and k + 1 < len(body) and body[k + 1].text == "=":
                name = body[k].text
                v = k + 2
                value = []
                while v < len(body) and body[v].text != ",":
                    value.append(body[v].text)
                    v += 1
                if UPPER.match(name) and len(value) == 1 and INTEGER.match(value[0]):
                    self.values.setdefault(name, integer(value[0]))
                    self.homes.setdefault(name, self.reading)
                if UPPER.match(name) and "".join(value) not in ("0", "-1"):
                    constants.add(name)
                elif UPPER.match(name) and "".join(value) == "0":
                    zeros.add(name)
                k = v
            k += 1

    @staticmethod
    def declares(toks, i):
        """Whether the name at i is being declared (a type stands before it)."""
        if i < 1:
            return False
        b = toks[i - 1]
        if b.kind == "name":
            return b.text not in ("return", "case", "else", "delete", "throw", "co_return", "and", "or", "not")
        if b.text in ("*", "&", "&&") and i >= 2:
            bb = toks[i - 2]
            return bb.kind == "name" and bb.text not in ("return", "case") or bb.text in (">", "const")
        return b.text == ">"

    # ---- operands ----
    def names_only(self, toks, first, last):
        """Whether tokens first..last are named codes alone (with qualifiers,
        parentheses and | between them)."""
        saw = False
        k = first
        while k <= last:
            t = toks[k]
            if t.text in ("(", ")", "|"):
                k += 1
                continue
            if t.kind == "name":
                if k + 1 <= last and toks[k + 1].text == "::":
                    k += 2
                    continue
                if t.text not in self.named:
                    return False
                saw = True
                k += 1
                continue
            return False
        return saw

    def chain_back(self, f, j):
        """The first token of the postfix chain (a.B[i].C(x), ns::NAME) that
        ends at j, or -1 when j ends no chain."""
        toks = f.tokens
        k = j
        while k >= 0:
            t = toks[k]
            if t.text in (")", "]"):
                o = opening(toks, k)
                if o < 0:
                    return -1
                if o >= 1 and (toks[o - 1].kind == "name" or toks[o - 1].text in (")", "]")):
                    k = o - 1
                    continue
                if t.text == ")":
                    return o  # a parenthesised operand
                return -1
            if t.kind != "name":
                return -1
            if k >= 1 and toks[k - 1].text in (".", "->", "::"):
                k -= 2
                continue
            return k
        return -1

    def subject_key(self, f, first, last):
        """The key of the subject tokens first..last are, whole, or None."""
        toks = f.tokens
        if first > last:
            return None
        t = toks[last]
        if t.text == ")" and toks[first].text == "(" and matching(toks, first) == last:
            return self.subject_key(f, first + 1, last - 1)
        if t.text == ")":
            o = opening(toks, last)
            if o < first + 1 or toks[o - 1].kind != "name":
                return None
            if self.chain_back(f, o - 1) != first:
                return None
            name = toks[o - 1].text
            if name in NOT_CALLS:
                return None
            member = o - 2 >= first and toks[o - 2].text in (".", "->")
            if member:
                return "." + name + "()" if UPPER.match(name) else None
            return f.proc_key(name)
        if t.text == "]":
            o = opening(toks, last)
            if o <= first:
                return None
            inner = self.subject_key(f, first, o - 1)
            return inner + "[]" if inner and not inner.endswith("[]") else None
        if t.kind != "name" or self.chain_back(f, last) != first:
            return None
        if t.text in self.named or t.text in ("true", "false", "nullptr", "this"):
            return None
        if last - 1 >= first and toks[last - 1].text in (".", "->"):
            return "." + t.text if UPPER.match(t.text) else None
        if last - 1 >= first and toks[last - 1].text == "::":
            return t.text if UPPER.match(t.text) else None
        return f.local_key(t.text, at=last)

    def operand(self, f, first, last):
        """The atom that tokens first..last are, or None."""
        toks = f.tokens
        while first < last and toks[first].text == "(" and matching(toks, first) == last:
            first, last = first + 1, last - 1
        if first > last:
            return None
        # casts keep what they cast
        if toks[first].text in ("static_cast", "int64_t") and last > first:
            if toks[first].text == "static_cast" and toks[first + 1].text == "<":
                k = first + 1
                while k <= last and toks[k].text != ">":
                    k += 1
                if k + 1 <= last and toks[k + 1].text == "(" and matching(toks, k + 1) == last:
                    return self.operand(f, k + 2, last - 1)
            if toks[first].text == "int64_t" and toks[first + 1].text == "(" and matching(toks, first + 1) == last:
                return self.operand(f, first + 2, last - 1)
        if toks[first].text == "-" and first + 1 == last and toks[last].kind == "number":
            if INTEGER.match(toks[last].text):
                return Atom("number", "-" + toks[last].text, toks[last].line, first, last)
            return None
        if first == last and toks[first].kind == "number":
            if INTEGER.match(toks[first].text):
                return Atom("number", toks[first].text, toks[first].line, first, last)
            return None
        if self.names_only(toks, first, last):
            return Atom("name", None, toks[first].line, first, last)
        key = self.subject_key(f, first, last)
        if key:
            return Atom("subject", key, toks[first].line, first, last)
        return None

    def left_operand(self, f, j):
        """The atom that ends at j when it is a whole operand: what stands
        before it ends an operand."""
        toks = f.tokens
        if j < 0:
            return None
        t = toks[j]
        if t.kind == "number":
            first = j
            if j >= 1 and toks[j - 1].text == "-" and (j < 2 or toks[j - 2].text in OPEN_BOUNDARY):
                first = j - 1
        elif t.kind == "name" or t.text in (")", "]"):
            first = self.chain_back(f, j)
            if first < 0:
                return None
            # named codes joined by |
            while first >= 2 and toks[first - 1].text == "|" and toks[first - 2].kind == "name":
                first -= 2
        else:
            return None
        if first >= 1 and toks[first - 1].text not in OPEN_BOUNDARY:
            return None
        return self.operand(f, first, j)

    def right_end(self, f, i, stops=CLOSE_BOUNDARY):
        """The last token of the operand that starts at i: up to the first
        stop outside brackets."""
        toks = f.tokens
        k = i
        n = len(toks)
        while k < n:
            t = toks[k].text
            if t in ("(", "[", "{"):
                shut = matching(toks, k)
                if shut < 0:
                    return -1
                k = shut + 1
                continue
            if t in stops:
                return k - 1
            k += 1
        return -1

    def right_operand(self, f, i):
        end = self.right_end(f, i)
        if end < i:
            return None
        return self.operand(f, i, end)

    # ---- what a file teaches and what it is checked for ----
    def learn(self, key, f=None, line=0):
        if key not in self.coded:
            self.why.setdefault(key, f"{f.rel}:{line}" if f else "?")
        self.coded.add(key)

    def note(self, key, atom, f, typed=None):
        """Remembers the named codes a subject meets (a zero among them
        names its family's zero), a field under its record's name too."""
        if atom is None or key is None:
            return
        if atom.kind == "name":
            names = {t.text for t in f.tokens[atom.first:atom.last + 1] if t.text in self.named}
        elif atom.kind == "subject" and atom.value in self.zero_names:
            names = {atom.value}
        else:
            return
        self.met.setdefault(key, set()).update(names)
        if typed:
            self.met.setdefault(typed, set()).update(names)

    def check(self, key, atom, f, case_label=False, typed=None):
        if atom is not None and atom.kind == "number":
            self.checks.append((key, f.rel, atom.line, atom.value, case_label, typed))

    def meet(self, key, atom, f, case_label=False, link=True, typed=None):
        """A subject meets an operand: a name teaches, a number is checked,
        a subject is linked."""
        if key is None or atom is None:
            return
        self.note(key, atom, f, typed)
        if atom.kind == "name":
            self.learn(key, f, atom.line)
        elif atom.kind == "number":
            self.check(key, atom, f, case_label, typed)
        elif link and atom.value != key:
            self.links.append((key, atom.value))

    def read(self, f):
        toks = f.tokens
        n = len(toks)
        constexpr_until = -1
        lambda_owner = {}  # a lambda's '{' -> the slot it fills
        for i, t in enumerate(toks):
            text = t.text
            if text == "constexpr":
                k = i
                while k < n and toks[k].text != ";":
                    k += 1
                constexpr_until = k
            if text in ("==", "!="):
                left = self.left_operand(f, i - 1)
                right = self.right_operand(f, i + 1)
                if left and right:
                    if left.kind == "subject":
                        self.meet(left.value, right, f, link=False, typed=self.typed(f, left.first, left.last))
                    if right.kind == "subject":
                        self.meet(right.value, left, f, link=False, typed=self.typed(f, right.first, right.last))
            elif text in ("<", ">", "<=", ">="):
                # order on a code is written against its names too
                left = self.left_operand(f, i - 1)
                right = self.right_operand(f, i + 1)
                if left and right:
                    if left.kind == "subject" and right.kind == "number":
                        self.order_checks.append((left.value, f.rel, right.line, right.value,
                                                  self.typed(f, left.first, left.last)))
                    if right.kind == "subject" and left.kind == "number":
                        self.order_checks.append((right.value, f.rel, left.line, left.value,
                                                  self.typed(f, right.first, right.last)))
            elif text == "[" and i >= 1 and (toks[i - 1].kind == "name" or toks[i - 1].text in (")", "]")):
                if toks[i - 1].kind == "name" and (self.declares(toks, i - 1) or toks[i - 1].text in NOT_CALLS):
                    continue
                first = self.chain_back(f, i - 1)
                shut = matching(toks, i)
                if first < 0 or shut < 0:
                    continue
                key = self.subject_key(f, first, i - 1)
                if key:
                    self.meet(key + "[", self.operand(f, i + 1, shut - 1), f, link=False)
            elif text == "(" and i >= 1 and toks[i - 1].kind == "name" and toks[i - 1].text not in NOT_CALLS:
                self.call(f, i)
            elif text == "=" and i > constexpr_until:
                self.assignment(f, i, lambda_owner)
            elif text == "return" and f.proc[i] is not None:
                owner = None
                for (o, c), slot in lambda_owner.items():
                    if o < i < c:
                        owner = slot
                self.give_return(f, i, owner or f.proc[i])
        for (first, last), body, close in f.switches:
            key = self.subject_key(f, first, last - 1)
            # case labels of this switch, not of one nested in it
            k = body + 1
            while 0 < k < close:
                if toks[k].text == "switch" and k + 1 < n and toks[k + 1].text == "(":
                    shut = matching(toks, k + 1)
                    inner = matching(toks, shut + 1) if shut + 1 < n and toks[shut + 1].text == "{" else shut
                    k = inner + 1
                    continue
                if toks[k].text == "case":
                    end = k + 1
                    while end < close and toks[end].text != ":":
                        end += 1
                    self.meet(key, self.operand(f, k + 1, end - 1), f, case_label=True, link=False,
                              typed=self.typed(f, first, last - 1))
                    k = end
                k += 1
        self.brace_lists(f)
        self.positional(f)

    def call(self, f, i):
        """The arguments of the call whose '(' is at i."""
        toks = f.tokens
        name = toks[i - 1].text
        shut = matching(toks, i)
        if shut < 0:
            return
        # a procedure's own head is no call
        if f.proc[i] is None and shut + 1 < len(toks) and toks[shut + 1].text in ("{", "const", "noexcept", "->",
                                                                                 "override", ";"):
            if toks[shut + 1].text != ";" or (i >= 2 and toks[i - 2].kind == "name" and
                                              toks[i - 2].text not in ("return", "else")):
                self.defaults(f, i, shut)
                return
        member = i >= 2 and toks[i - 2].text in (".", "->")
        if member and not UPPER.match(name):
            return
        place = ("." + name if member else (name if UPPER.match(name) else f.rel + ":" + name)) + "("
        upper = UPPER.match(name) is not None
        args = self.split_arguments(f, i + 1, shut - 1)
        self.bounds.append((place, f, [self.operand(f, a, b) for a, b in args]))
        for k, (a, b) in enumerate(args, start=1):
            choice = self.branches(f, a, b)
            atom = choice[0] if len(choice) == 1 else None
            if len(choice) == 2:
                # a choice handed as an argument: each side is handed
                for side in choice:
                    if side.kind == "name":
                        self.learn(place + str(k) if upper else place + str(k) + ">", f, side.line)
                    else:
                        self.check(place + str(k), side, f)
            if atom is None:
                continue
            key = place + str(k)
            if atom.kind in ("name", "subject"):
                self.note(key if upper else key + ">", atom, f)
            if atom.kind == "name":
                if upper:
                    self.learn(key, f, atom.line)
                else:
                    self.learn(key + ">", f, atom.line)  # the helper's parameter holds it; its callers' numbers are not checked
            elif atom.kind == "number":
                self.check(key, atom, f)
            else:
                self.links.append((key + ">", atom.value))

    def defaults(self, f, i, shut):
        """A procedure's head, its parameters' first values: a parameter
        whose argument place holds codes is given its default by name."""
        name = f.tokens[i - 1].text
        place = (name if UPPER.match(name) else f.rel + ":" + name) + "("
        toks = f.tokens
        for k, (a, b) in enumerate(self.split_arguments(f, i + 1, shut - 1), start=1):
            equals = [m for m in self.outside_brackets(toks, a, b) if toks[m].text == "="]
            if equals:
                self.check(place + str(k), self.operand(f, equals[0] + 1, b), f)

    def ranges_of(self, f):
        """The range helpers of a file: a procedure that orders one of its
        parameters against others (`v >= low && v <= high`) takes codes and
        their bounds in those places."""
        toks = f.tokens
        for key, name, o, c, params in f.procs:
            places = set()
            for k in range(o + 1, c):
                if toks[k].text in ("<", ">", "<=", ">=") and toks[k - 1].text in params and \
                        toks[k + 1].text in params and toks[k - 1].text != toks[k + 1].text:
                    places |= {params.index(toks[k - 1].text) + 1, params.index(toks[k + 1].text) + 1}
            if len(places) >= 2:
                place = (name if UPPER.match(name) else f.rel + ":" + name) + "("
                self.ranges[place] = places

    def bound_faults(self):
        """A bound handed to a range helper beside a named code is a code
        too: the range is of codes, and so are its ends."""
        for place, f, atoms in self.bounds:
            places = self.ranges.get(place)
            if not places:
                continue
            given = [atoms[k - 1] for k in sorted(places) if k <= len(atoms) and atoms[k - 1] is not None]
            if any(a.kind == "name" for a in given):
                for a in given:
                    if a.kind == "number" and not plain(a.value, False):
                        self.list_faults.add((f.rel, a.line))

    @staticmethod
    def outside_brackets(toks, first, last):
        """The indices of tokens first..last that stand outside any bracket
        opened there."""
        k = first
        while k <= last:
            if toks[k].text in ("(", "[", "{"):
                shut = matching(toks, k)
                k = shut + 1 if shut > 0 else k + 1
                continue
            yield k
            k += 1

    def split_arguments(self, f, first, last):
        toks = f.tokens
        parts = []
        start = first
        for k in self.outside_brackets(toks, first, last):
            if toks[k].text == ",":
                parts.append((start, k - 1))
                start = k + 1
        if last >= first:
            parts.append((start, last))
        return parts

    def value_end(self, f, i):
        return self.right_end(f, i, stops={";", ",", ")", "}"})

    def branches(self, f, first, last):
        """The atoms a value gives: itself, or both sides of a top-level ?:."""
        toks = f.tokens
        question = colon = -1
        for k in self.outside_brackets(toks, first, last):
            t = toks[k].text
            if t == "?" and question < 0:
                question = k
            elif t == ":" and question >= 0:
                colon = k
                break
        if question >= 0 and colon > question:
            # Each side of `?:` is given where one is a named code: the name
            # teaches and a number beside it is checked. A choice between a
            # code and a quantity (a subject, or an expression), or between
            # two numbers, teaches and checks nothing.
            sides = [self.operand(f, question + 1, colon - 1), self.operand(f, colon + 1, last)]
            if all(a is not None and a.kind in ("name", "number") for a in sides) and any(
                    a.kind == "name" for a in sides):
                return sides
            return []
        return [self.operand(f, first, last)]

    def assignment(self, f, i, lambda_owner):
        toks = f.tokens
        if i < 1:
            return
        if toks[i - 1].text == "operator" or (i >= 2 and toks[i - 2].text == "operator"):
            return
        if i >= 3 and toks[i - 1].kind == "name" and toks[i - 2].text == "." and toks[i - 3].text in ("{", ","):
            self.designated(f, i)
            return
        end_left = i - 1
        array_declared = False
        if toks[end_left].text == "]":
            o = opening(toks, end_left)
            if o >= 1 and toks[o - 1].kind == "name" and self.declares(toks, o - 1):
                array_declared = True
                end_left = o - 1
        first = self.chain_back(f, end_left)
        if first < 0:
            return
        key = self.subject_key(f, first, end_left)
        if key is None or key.endswith("()"):
            return
        if array_declared:
            key += "[]"
        # outside a procedure an upper-case name declared with a value is a
        # record's field (or a global) given its first value
        outside = f.proc[i] is None
        declared = self.declares(toks, first) if first == end_left else False
        keys = [key]
        typed = self.typed(f, first, end_left)
        record = None
        if outside and declared and UPPER.match(toks[end_left].text):
            keys = ["." + toks[end_left].text, toks[end_left].text]
            record = f.record_at(i)
            typed = record + "." + toks[end_left].text if record else None
        checked = [k for k in keys if k.startswith(".") or UPPER.match(k.split("[")[0])]
        if i + 1 >= len(toks):
            return
        if toks[i + 1].text == "[":
            # a lambda fills the subject: its returns are the subject's result
            k = matching(toks, i + 1)
            while 0 < k < len(toks) and toks[k].text != "{":
                k += 1
            if 0 < k < len(toks):
                lambda_owner[(k, matching(toks, k))] = keys[0] + "()"
            return
        if toks[i + 1].text == "{":
            return  # a brace list: see brace_lists
        for atom in self.value_atoms(f, i):
            for k in keys:
                self.note(k, atom, f, typed if k.startswith(".") else None)
                if atom.kind == "number":
                    if k in checked:
                        self.check(k, atom, f, typed=typed if k.startswith(".") or record else None)
                elif atom.kind == "name":
                    self.learn(k, f, atom.line)
                else:
                    self.links.append((k, atom.value))
                    # a slot filled with a procedure (its name, not a call)
                    # returns what the procedure returns
                    if not atom.value.startswith(".") and not atom.value.endswith(("()", "[]", "[")):
                        name = atom.value.split(":")[-1]
                        self.links.append((k + "()", f.proc_key(name)))
                        self.returns.append((k + "()", f.proc_key(name)))

    def literal_record(self, f, o):
        """The record a brace list at o makes (`COMMAND{`, `COMMAND c{`,
        `COMMAND c = {`), or None."""
        toks = f.tokens
        for back in (1, 2, 3):
            k = o - back
            if k < 0:
                return None
            if toks[k].kind == "name" and toks[k].text in self.fields:
                if back == 1 or (back == 2 and toks[o - 1].kind == "name") or (
                        back == 3 and toks[o - 2].kind == "name" and toks[o - 1].text == "="):
                    return toks[k].text
        return None

    def designated(self, f, i):
        """`.FIELD = value` in a designated record literal gives the field."""
        toks = f.tokens
        depth = 0
        o = i - 3
        while o >= 0:
            if toks[o].text in (")", "]", "}"):
                depth += 1
            elif toks[o].text in ("(", "[", "{"):
                if depth == 0:
                    break
                depth -= 1
            o -= 1
        if o < 0 or toks[o].text != "{":
            return
        field = toks[i - 1].text
        if not UPPER.match(field):
            return
        record = self.literal_record(f, o)
        self.give_field(f, "." + field, record + "." + field if record else None, self.value_atoms(f, i))

    def give_field(self, f, key, typed, atoms):
        """A record literal gives a field: a number is checked against the
        codes that field of that record meets (a field's name alone is
        shared by many records)."""
        for atom in atoms:
            self.note(key, atom, f, typed)
            if atom.kind == "number" and typed:
                self.literal_checks.append((typed, f.rel, atom.line, atom.value))
            elif atom.kind == "name":
                self.learn(key, f, atom.line)
            else:
                self.links.append((key, atom.value))

    def positional(self, f):
        """A positional record literal (`COMMAND{COMMAND_FIRE, 5}`) gives
        its elements to the record's fields in their order."""
        toks = f.tokens
        for o, t in enumerate(toks):
            if t.text != "{" or o + 1 >= len(toks) or toks[o + 1].text in (".", "}"):
                continue
            record = self.literal_record(f, o)
            fields = self.fields.get(record) if record else None
            if not fields:
                continue
            shut = matching(toks, o)
            if shut < 0:
                continue
            for field, (a, b) in zip(fields, self.split_arguments(f, o + 1, shut - 1)):
                if field and UPPER.match(field):
                    self.give_field(f, "." + field, record + "." + field,
                                    [x for x in self.branches(f, a, b) if x is not None])

    def value_atoms(self, f, i):
        """The atoms of the value that follows the token at i (an `=` or a
        `return`), up to the end of its expression."""
        end = self.value_end(f, i + 1)
        if end < i + 1:
            return []
        return [a for a in self.branches(f, i + 1, end) if a is not None]

    def give_return(self, f, i, proc):
        for atom in self.value_atoms(f, i):
            self.note(proc, atom, f)
            if atom.kind == "name":
                self.learn(proc, f, atom.line)
                self.gives.add(proc)
            elif atom.kind == "number":
                self.check(proc, atom, f)
            else:
                self.links.append((proc, atom.value))
                self.returns.append((proc, atom.value))

    def brace_lists(self, f):
        """A list of codes (an array's brace list, or the list a range-for
        walks) holds no bare number beside a named code; the array's
        elements hold codes."""
        toks = f.tokens
        n = len(toks)
        for i, t in enumerate(toks):
            if t.text != "{":
                continue
            b = toks[i - 1].text if i >= 1 else ""
            owner = None
            if b == "=" and i >= 2 and toks[i - 2].text == "]":
                o = opening(toks, i - 2)
                if o >= 1 and toks[o - 1].kind == "name":
                    owner = f.local_key(toks[o - 1].text, at=o - 1) + "[]"
            elif b == ":" and self.in_range_for(toks, i):
                owner = ""
            if owner is None:
                continue
            shut = matching(toks, i)
            if shut < 0:
                continue
            atoms = [self.operand(f, a, z) for a, z in self.split_arguments(f, i + 1, shut - 1)]
            if not atoms or any(a is None or a.kind == "subject" for a in atoms):
                continue
            if not any(a.kind == "name" for a in atoms):
                if owner:
                    for a in atoms:
                        self.check(owner, a, f)
                continue
            for a in atoms:
                if a.kind == "number" and not plain(a.value, False):
                    self.list_faults.add((f.rel, a.line))

    @staticmethod
    def in_range_for(toks, i):
        depth = 0
        for k in range(i - 1, max(-1, i - 60), -1):
            t = toks[k].text
            if t == ")":
                depth += 1
            elif t == "(":
                if depth == 0:
                    return k >= 1 and toks[k - 1].text == "for"
                depth -= 1
            elif t in (";", "{", "}") and depth == 0:
                return False
        return False

    def settle(self):
        """Follows what is given from what until nothing more is learnt."""
        changed = True
        while changed:
            changed = False
            for proc, subject in self.returns:
                if proc not in self.gives and subject in self.coded and (
                        not subject.endswith("()") or subject in self.gives):
                    self.gives.add(proc)
                    changed = True
            for to, frm in self.links:
                if to in self.coded or frm not in self.coded:
                    continue
                if frm.endswith("()") and frm not in self.gives:
                    continue
                self.coded.add(to)
                self.why.setdefault(to, "from " + frm)
                changed = True
            # A parameter holds what its callers hand it. Its argument place
            # holds codes (so that a caller's number is reported) when the
            # body itself meets a named code in it, or, for a procedure of
            # the interface, whenever the parameter holds codes; a file-local
            # helper handed codes and bounds in the same places is no code.
            for f in self.files:
                for key, name, o, c, params in f.procs:
                    upper = UPPER.match(name) is not None
                    place = (name if upper else f.rel + ":" + name) + "("
                    for k, p in enumerate(params, start=1):
                        if p is None:
                            continue
                        local = f.local_key(p, proc=key)
                        here = place + str(k)
                        if (here in self.coded or here + ">" in self.coded) and local not in self.held:
                            self.held.add(local)
                            self.why.setdefault(local, "handed at " + here)
                            changed = True
                        if local in self.coded and here not in self.coded:
                            self.coded.add(here)
                            self.why.setdefault(here, "its parameter " + local)
                            changed = True

    def named_value(self, key, rel, number, order=False, typed=None):
        """Whether a number is the value of a named code that the subject
        itself meets (is compared with, given, or returns): a zero where the
        subject meets its family's named zero, and, in an order, a bound of
        its range that is one of its codes (0 and -1 stay the floor there)."""
        value = integer(number)
        if value == -1 or (order and value == 0):
            return False
        # a field's name is shared by many records: only its own record's
        # codes count, where the record is known
        met = self.met.get(typed, ()) if typed or key.startswith(".") else self.met.get(key, ())
        # a subject that meets two names of that value (a field of many uses,
        # or the elements of a buffer) has no one name for it
        names = [name for name in met if self.values.get(name) == value]
        return len(names) == 1 and self.homes.get(names[0]) in self.visible(rel) and not (
            order and key.endswith("[]"))

    def visible(self, rel):
        """The files whose names a file sees: itself and what it includes,
        directly or through another header (a name its own floor cannot see
        is no name it could have written)."""
        if rel not in self.seen:
            seen, todo = set(), [rel]
            while todo:
                here = todo.pop()
                if here in seen:
                    continue
                seen.add(here)
                folder = os.path.dirname(here)
                for header in self.includes.get(here, ()):
                    todo.append(header if "/" in header else os.path.join(folder, header))
            self.seen[rel] = seen
        return self.seen[rel]

    def typed(self, f, first, last):
        """The record and field (COMMAND.KIND) that tokens first..last name,
        for a field of a variable whose declared record is known, or None."""
        toks = f.tokens
        if last - first != 2 or toks[first].kind != "name" or toks[first + 1].text not in (".", "->") or \
                toks[last].kind != "name":
            return None
        if first >= 1 and toks[first - 1].text in (".", "->", "::"):
            return None
        name = toks[first].text
        record = f.declared.get((f.proc[first], name)) or f.declared.get((None, name)) or (
            self.globals.get(name) if UPPER.match(name) else None)
        return record + "." + toks[last].text if record else None

    def codes(self):
        self.learn_names()
        for f in self.files:
            self.read(f)
            self.ranges_of(f)
        self.settle()
        for key, rel, line, number, case_label, typed in self.checks:
            if (key in self.coded or key in self.held) and (not plain(number, case_label) or
                                                             self.named_value(key, rel, number, typed=typed)):
                self.faults.add((rel, line))
                if os.environ.get("VARDANE_CODES_WHY"):
                    chain, k = [], key
                    while k and len(chain) < 8:
                        chain.append(f"{k} [{self.why.get(k, '?')}]")
                        w = self.why.get(k, "")
                        k = w[5:] if w.startswith("from ") else (w[9:] if w.startswith("handed at ") else (
                            w[14:] if w.startswith("its parameter ") else None))
                    sys.stderr.write(f"{rel}:{line}: {number} <- " + " <- ".join(chain) + "\n")
        # Order is written against the names too: a number ordered with a
        # subject that holds codes is refused where it is the value of one of
        # the codes the subject meets (a bound of their range, not a count).
        for key, rel, line, number, typed in self.order_checks:
            if (key in self.coded or key in self.held) and self.named_value(key, rel, number, order=True, typed=typed):
                self.faults.add((rel, line))
        for typed, rel, line, number in self.literal_checks:
            if any(self.homes.get(name) in self.visible(rel) for name in self.met.get(typed, ())) and (
                    not plain(number, False) or self.named_value(typed, rel, number, typed=typed)):
                self.faults.add((rel, line))
        self.bound_faults()
        self.faults |= self.list_faults
        for f in self.files:
            if not f.rel.endswith(".h"):
                continue
            for number, raw in enumerate(f.text.split("\n"), start=1):
                m = HEADER_NOTE.match(raw)
                if not m:
                    continue
                values = [v for _, v in NOTE_PAIR.findall(m.group(5))]
                if len(values) >= 2 and any(v not in ("0", "-1") for v in values):
                    self.faults.add((f.rel, number))
        return sorted(self.faults)


# A private second name for a key, a modifier or a mouse button, typed with
# its number beside the name the platform gives it.
KEY_NAME = (r"ESCAPE|ENTER|RETURN|SPACE|TAB|BACKSPACE|DELETE|INSERT|HOME|END|UP|DOWN|LEFT|RIGHT|PAGEUP|PAGEDOWN"
            r"|CTRL|ALT|SHIFT|LEFTSHIFT|RIGHTSHIFT|F[0-9]+|[A-Z0-9]")
SECOND_NAME = re.compile(r"\bconstexpr\b[^=;]*\b((KEY|SCAN)_?(" + KEY_NAME + r")|(MOD|MODIFIER)?_?(CTRL|CONTROL|ALT|SHIFT)"
                         r"|(PRIMARY|SECONDARY|LEFT|RIGHT|MIDDLE)_?BUTTON)\s*=\s*[0-9]")
BARE_CODE = "writes a code as a bare number; use the name its floor gives it"


def second_names(files):
    """The lines that give a key, a modifier or a mouse button its number
    again under a private name."""
    return {(f.rel, number) for f in files for number, raw in enumerate(f.text.split("\n"), start=1)
            if SECOND_NAME.search(raw)}


def read_tree(src):
    files = []
    for folder, dirs, names in os.walk(src):
        dirs[:] = sorted(d for d in dirs if d != "facedata")
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as handle:
                    files.append(FileModel(os.path.relpath(path, src), handle.read()))
    files.sort(key=lambda f: f.rel)
    return files


def check(src, earlier):
    """Every token rule on the tree: prints each fault, and the count of
    them and of the `earlier` faults the include rules found; 1 when there
    is any."""
    files = read_tree(src)
    checker = Checker(files)
    faults = earlier
    for rel, line in sorted(set(checker.codes()) | second_names(files)):
        print(f"{rel}:{line}: {BARE_CODE}")
        faults += 1
    sys.stdout.flush()
    if faults:
        sys.stderr.write(f"check-layering: {faults} fault(s) break the order of the libraries or write a named "
                         "code as a number\n")
        return 1
    return 0


def main(argv):
    if not (len(argv) in (3, 4) and argv[1] == "check" and (len(argv) == 3 or argv[3].isdigit())):
        sys.stderr.write("usage: check-layering-tokens.py check SRCDIR [EARLIERFAULTS]\n")
        return 2
    src = argv[2]
    if not os.path.isdir(src):
        sys.stderr.write(f"check-layering: no such folder: {src}\n")
        return 2
    try:
        return check(src, int(argv[3]) if len(argv) == 4 else 0)
    except Exception as failure:  # a checker that stops has checked nothing: the check fails
        sys.stdout.flush()
        sys.stderr.write(f"check-layering: the token checker stopped ({type(failure).__name__}: {failure}); "
                         "nothing is checked\n")
        return 3


if __name__ == "__main__":
    sys.exit(main(sys.argv))
