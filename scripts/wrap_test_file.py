#!/usr/bin/env python3
"""Puts the names of each test file in a namespace of the file's own.

Test files are compiled in unity groups (tests/CMakeLists.txt), and there a
helper of one file must never become an overload of another file's helper.
After its includes, a file's contents go into
    namespace { namespace SALDOVYN_TEST_FILE_ID { ... } }
or, where the contents already stand in named namespaces (namespace saldovyn
{ ... }), the same two namespaces open just inside each of those, so that
lookup still reaches the names of the enclosing namespace. Files already
wrapped are left as they are. Prints the files it could not handle.

Usage: wrap_test_file.py FILE...
"""
import re
import sys

OPEN = ["namespace {", "namespace SALDOVYN_TEST_FILE_ID {"]
CLOSE = ["}  // namespace SALDOVYN_TEST_FILE_ID", "}  // namespace"]


def top_level_blocks(text):
    """(open_line, close_line) of each named namespace at the outermost level."""
    depth = 0
    line = 0
    blocks = []
    current = None
    i = 0
    n = len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            line += text.count("\n", i, end)
            i = end + 2
            continue
        m = re.compile(r'R"([^(\s]*)\(').match(text, i)
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + m.group(1) + '"', m.end())
            line += text.count("\n", i, end)
            i = end + len(m.group(1)) + 2
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isdigit():  # digit separator 1'000
                i += 1
                continue
            j = i + 1
            while text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c == "#" and at_line_start:  # preprocessor line
            i = text.find("\n", i)
            continue
        if not c.isspace():
            at_line_start = False
        if c == "{":
            if depth == 0:
                start = text.rfind("\n", 0, i) + 1
                head = text[start:i].strip()
                named = re.fullmatch(r"namespace\s+[\w:]+", head)
                current = [line, None, bool(named)]
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                current[1] = line
                blocks.append(current)
        i += 1
    return blocks


def wrap(path):
    text = open(path, encoding="utf-8").read()
    if "SALDOVYN_TEST_FILE_ID" in text:
        return True
    lines = text.split("\n")
    last_include = max(k for k, l in enumerate(lines) if l.startswith("#include"))
    blocks = top_level_blocks(text)
    named = [b for b in blocks if b[2]]
    if not named:
        # Whole file after the includes.
        body_end = len(lines)
        while body_end > 0 and lines[body_end - 1].strip() == "":
            body_end -= 1
        lines[body_end:body_end] = [""] + CLOSE
        lines[last_include + 1:last_include + 1] = [""] + OPEN
    else:
        # Everything outside the named blocks must be blank, comments or
        # preprocessor lines, else the file is left for a person.
        inside = set()
        for b in named:
            inside.update(range(b[0], b[1] + 1))
        for k in range(last_include + 1, len(lines)):
            s = lines[k].strip()
            if k in inside or s == "" or s.startswith("//") or s.startswith("#"):
                continue
            print(f"{path}:{k + 1}: outside a named namespace: {s}")
            return False
        for b in reversed(named):
            if not lines[b[0]].rstrip().endswith("{") or lines[b[1]].strip()[0] != "}":
                print(f"{path}:{b[0] + 1}: namespace not on lines of its own")
                return False
            lines[b[1]:b[1]] = CLOSE
            lines[b[0] + 1:b[0] + 1] = OPEN
    open(path, "w", encoding="utf-8").write("\n".join(lines))
    return True


ok = all([wrap(p) for p in sys.argv[1:]])
sys.exit(0 if ok else 1)
