#!/usr/bin/env python3
"""Build the default vocabulary data/jorva95.dic from the reviewed candidate list.

    tools/make-vocabulary.py CANDIDATES.txt

CANDIDATES.txt is the candidate word list (UTF-8, one word per line; see
data/README.md for where it came from). The words listed in
data/vocabulary/dropped-in-review.txt are left out, and the rest is written in
the program's word-list format: Windows-1252, every word followed by CR LF, in
the editor's Finnish sort order (a-z, then å, ä, ö; v and w are separate
letters, as the Finnish collation of the editor's sorted list treats them).
"""

import os
import re
import sys

ALPHABET = "abcdefghijklmnopqrstuvwxyzåäö"
ORDER = {c: i for i, c in enumerate(ALPHABET)}
WORD = re.compile(r"^[a-zäö]{4,14}$")


def read_drops(path):
    drops = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            word, sep, reason = line.partition("\t")
            if not sep or not reason:
                sys.exit(f"{path}:{number}: expected 'word<TAB>reason'")
            if word in drops:
                sys.exit(f"{path}:{number}: {word} listed twice")
            drops[word] = reason
    return drops


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    drops = read_drops(os.path.join(root, "data", "vocabulary", "dropped-in-review.txt"))

    with open(sys.argv[1], encoding="utf-8") as f:
        candidates = [line.strip() for line in f if line.strip()]

    unknown = sorted(set(drops) - set(candidates))
    if unknown:
        sys.exit("dropped words that are not candidates: " + " ".join(unknown))

    words = sorted(set(candidates) - set(drops), key=lambda w: [ORDER[c] for c in w])
    bad = [w for w in words if not WORD.match(w)]
    if bad:
        sys.exit("words outside a-z, ä, ö or 4-14 letters: " + " ".join(bad))

    out = os.path.normpath(os.path.join(root, "data", "jorva95.dic"))
    with open(out, "wb") as f:
        f.write(b"".join(w.encode("cp1252") + b"\r\n" for w in words))
    print(f"{len(candidates)} candidates, {len(drops)} dropped, {len(words)} words in {out}")


if __name__ == "__main__":
    main()
