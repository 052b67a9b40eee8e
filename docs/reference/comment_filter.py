#!/usr/bin/env python3
"""Doxygen input filter: lets the headers keep their plain // comments and still document.

- The first comment block of a header, followed by a blank line, describes the file.
- A comment block right above declarations documents them; when it stands above several
  declarations at its own indentation (a getter and its setter, a family of overloads), they
  become one member group sharing that comment.
- A // comment after a declaration on the same line documents that declaration.
- A heading ("// --- Atoms and bonds ---") stays a plain comment.
Line numbers stay as they are, so that warnings point at the header's own lines.
"""

import re
import sys

COMMENT = re.compile(r"^(\s*)// ?(.*)$")
HEADING = re.compile(r"^\s*// --- .* -+$")
TRAILING = re.compile(r"^(\s*[^/\s].*?;)\s*// (.*)$")
NOT_DECLARATIONS = ("#", "}", "public:", "private:", "protected:")


def indent_of(line):
    return len(line) - len(line.lstrip())


def declarations_below(lines, start, indent):
    """Index past the declarations that follow a comment, and how many start at its indent."""
    end, count, depth = start, 0, 0
    while end < len(lines):
        line = lines[end]
        if not line.strip() or COMMENT.match(line) or indent_of(line) < indent:
            break
        if depth == 0 and indent_of(line) == indent:
            count += 1
        depth += line.count("{") - line.count("}")
        end += 1
    return end, count if depth == 0 else 1


def as_doc(out, lines, first, end, indent):
    for k in range(first, end):
        out[k] = f"{indent}/// {COMMENT.match(lines[k])[2]}"


def document_declarations(out, lines, first, end, indent):
    """The comment lines first..end-1 document the declarations below them."""
    as_doc(out, lines, first, end, indent)
    past, count = declarations_below(lines, end, len(indent))
    # The group opens on the comment's first line, so that a group right below another one
    # needs no line of its own; it closes at the end of its last declaration's line.
    if count > 1:
        out[first] = f"{indent}///@{{ {COMMENT.match(lines[first])[2]}"
        out[past - 1] += " ///@}"


def document_file(out, lines, first, end, indent):
    """The header's opening comment: the include guard above it gives its line to @file."""
    as_doc(out, lines, first, end, indent)
    if first > 0 and out[first - 1].strip() in ("", "#pragma once"):
        out[first - 1] = "/// @file"


def filtered(lines):
    out = list(lines)
    seen_code = False
    i = 0
    while i < len(lines):
        m = COMMENT.match(lines[i])
        if not m or HEADING.match(lines[i]):
            seen_code = seen_code or bool(lines[i].strip() and not lines[i].startswith(("#", "//")))
            trailing = TRAILING.match(lines[i])
            if trailing:  # a C comment, so that a group's end can follow on the line
                out[i] = f"{trailing[1]} /**< {trailing[2].replace('*/', '* /')} */"
            i += 1
            continue
        end = i
        while end < len(lines) and COMMENT.match(lines[end]) and not HEADING.match(lines[end]):
            end += 1
        below = lines[end] if end < len(lines) else ""
        if not below.strip() and not seen_code:
            document_file(out, lines, i, end, m[1])
        elif below.strip() and not below.lstrip().startswith(NOT_DECLARATIONS):
            document_declarations(out, lines, i, end, m[1])
        i = end
    return out


def main():
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    sys.stdout.write("\n".join(filtered(lines)))


if __name__ == "__main__":
    main()
