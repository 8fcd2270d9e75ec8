#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are made here, by hand: typical files as the program writes them, and the edge cases
of the field rule, the leading-number rule and the writing rule. Inputs a fuzz run found and
that were fixed are kept beside them as regression-* files, which this script leaves alone.
Run it again after changing a seed; it rewrites only the files it names.
"""

import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def cp1252(text):
    return text.encode("cp1252")


# Word-list files: read by the field reader, by LoadWordTable and by the editor.
WORD_FILES = {
    "empty": b"",
    "typical": cp1252("kissa\r\nkoira\r\nhevonen\r\näiti\r\nöljy\r\n"),
    "no-final-line-end": b"kissa\r\nkoira",
    "extra-empty-line": b"kissa\r\nkoira\r\n\r\n",
    "commas": b"yksi,kaksi,kolme\r\nnelja\r\n",
    "quoted-comma": b'"a,b"\r\nc\r\n',
    "quoted-then-text": b'"ab"cd,ef\r\n"gh"  \r\n',
    "quote-inside": b'ab"cd\r\nef""\r\n',
    "stray-quote-first": b'"kissa\r\nkoira\r\n',
    "unclosed-quote-at-end": b'"kissa',
    "quote-alone": b'"',
    "blanks-and-tabs-before": b"   kissa\r\n\t\tkoira\r\n \t \"hevonen\"\r\n",
    "blanks-after": b"kissa   ,koira\t\r\n",
    "blanks-only": b"   \t ",
    "commas-only": b",,,",
    "cr-alone": b"kissa\rkoira\rhevonen\r",
    "lf-alone": b"kissa\nkoira\nhevonen\n",
    "mixed-line-ends": b"a\r\rb\n\nc\r\n\r\nd\n\r",
    "crlf-alone": b"\r\n",
    "cr": b"\r",
    "lf": b"\n",
    "nul-and-ctrl-z": b"ki\x00ssa\r\n\x1a\r\nkoira\x1a\r\n",
    "undefined-bytes": b"\x81\x8d\x8f\x90\x9d\r\n",
    "every-byte": bytes(range(256)),
    "every-byte-per-line": b"".join(bytes([b]) + b"\r\n" for b in range(256)),
    "long-line": b"a" * 3000 + b"\r\n",
    # UTF-8, decided by the whole file.
    "utf8": "äiti\r\nöljy\r\nhyönteinen\n".encode("utf-8"),
    "utf8-bom": b"\xef\xbb\xbf" + "äiti\r\nöljy\r\n".encode("utf-8"),
    "bom-alone": b"\xef\xbb\xbf",
    "bom-then-windows-1252": b"\xef\xbb\xbf" + cp1252("äiti\r\n"),
    "bom-later": "a\r\n\ufeffb\r\n".encode("utf-8"),
    "utf8-then-windows-1252": "äiti\r\n".encode("utf-8") + cp1252("pöllö\r\n"),
    "windows-1252-also-utf8": cp1252("Ã¤iti\r\nâ€™\r\n"),
    "utf8-four-bytes": "\U0001F600,x\r\n".encode("utf-8"),
    "utf8-cut-at-the-end": "äiti".encode("utf-8")[:-3] + b"\xc3",
    # UTF-16 after its byte-order mark, as Windows Notepad saves "Unicode" and "Unicode big
    # endian": the field rule on its characters, broken units left out.
    "utf16le": b"\xff\xfe" + "äiti\r\nöljy,\"a,b\"\r\n  €\n".encode("utf-16-le"),
    "utf16be": b"\xfe\xff" + "äiti\r\nöljy\r\n\U0001F600\r\n".encode("utf-16-be"),
    "utf16-mark-alone": b"\xff\xfe",
    "utf16-lone-surrogates": b"\xff\xfe" + b"a\x00\x00\xdc\r\x00\n\x00\x3d\xd8b\x00,\x00c\x00",
    "utf16-nul-and-odd-end": b"\xff\xfe" + "k\x00i\r\nx".encode("utf-16-le") + b"y",
    "utf32le": b"\xff\xfe\x00\x00" + "kissa\r\n".encode("utf-32-le"),
}

# Long inputs are kept apart in <target>-long/: the tests replay them, but a fuzz run does not
# start from them, which would spend most of its runs on a few slow inputs.
LOAD_LONG = {
    # The table's capacity exactly, and one field past it.
    "capacity": b"\n" * 32767,
    "capacity-plus-one": b"\n" * 32768,
    # Fields past the bound of 65,536 bytes, in both encodings (the UTF-8 one cut inside "ä").
    "field-past-the-bound": b"a\r\n" + b"y" * 70000 + b'\r\n"' + b"q" * 70000 + b'"x,b',
    "utf8-field-past-the-bound": ("a" + "ä" * 40000 + "\nb").encode("utf-8"),
    "utf16-field-past-the-bound": b"\xfe\xff" + ("a\r\n" + "ä" * 40000 + ",b").encode("utf-16-be"),
}


def settings(*lines, end="\r\n"):
    return cp1252(end.join(lines) + end)


SETTINGS = {
    "empty": b"",
    "typical": settings("[Main]", "Top=2340", "Left=3120.5", "Sanasto=/home/pelaaja/jorva95.dic",
                        "ExeDir=/home/pelaaja/"),
    "first-run-halves": settings("[Main]", "Top=-0.5", "Left=4567.5", "Sanasto=jorva95.dic",
                                 "ExeDir="),
    "top-1e39": settings("Top=1e39", "Left=-1e39"),
    "left-nan": settings("Left=nan", "Top=inf", "Sanasto=-infinity"),
    "top-20-digits": settings("Top=99999999999999999999", "Left=-99999999999999999999"),
    "huge-exponent": settings("Top=1e400000000000000000000", "Left=-7E+99999"),
    "tiny": settings("Top=1e-50", "Left=-1e-400000000000000000"),
    "subnormal": settings("Top=1.4e-45", "Left=7.00649232162408535e-46"),
    "float-edges": settings("Top=3.4028235e38", "Left=3.40282357e38"),
    "beyond-the-clamp": settings("Top=16777217", "Left=-16777216.5"),
    "negative-zero": settings("Top=-0", "Left=-0.0e5"),
    "blanks-in-number": settings("Top= 1 2\t3 . 5", "Left=\t-\t7 e 2"),
    "not-a-number": settings("Top=abc", "Left=", "Top=.", "Left=-"),
    "exponent-without-digits": settings("Top=1e", "Left=2E+", "Top=3e-x"),
    "point-forms": settings("Top=.5", "Left=5.", "Top=-.5e3"),
    "hex-and-signs": settings("Top=0x10", "Left=++5", "Top=+-1", "Left=+7"),
    "trailing-text": settings("Top=12abc", "Left=34.5.6"),
    "comma-decimal": settings("Top=1234,5", "Left=-0,25"),
    "many-digits": settings("Top=0." + "0" * 60 + "1e+62", "Left=" + "1" * 80),
    "near-a-tie": settings("Top=1.00000005960464477539062500001",
                           "Left=16777217.000000000000000000001"),
    "non-ascii-digits": b"Top=\xb2\xb3\r\nLeft=1\xb95\r\n",
    "keys-case-and-blank": settings("top=1", "TOP=2", "Top =3", "  Left=4", "Sanasto =x"),
    "equals-in-path": settings("Sanasto=/a=b/c.sto", "ExeDir==/"),
    "comma-in-path": settings("Sanasto=/a,b/c.sto", "ExeDir=/d,Top=5/"),
    "quoted-fields": b'"Top=5,6"\r\n"Sanasto=x,y"z\r\n"ExeDir=/q\r\n',
    "twice": settings("Top=1", "Top=2", "Sanasto=eka", "Sanasto=toka"),
    "no-exedir": settings("[Main]", "Top=1", "Left=2", "Sanasto=s.sto"),
    "cr-only": settings("[Main]", "Top=10", "Left=20", end="\r"),
    "lf-only": settings("[Main]", "Top=10", "Left=20", end="\n"),
    "main-anywhere": settings("Top=1", "[Main]", "Left=2", "[Muu]"),
    "every-byte": b"Top=" + bytes(range(256)),
    # The first bytes are read as floats too: infinities, NaNs, subnormals, the float limits.
    "float-patterns": struct.pack("<8I", 0x7F800000, 0xFF800000, 0x7FC00001, 0x00000001,
                                  0x7F7FFFFF, 0x80000000, 0x4B800001, 0xCB7FFFFF),
    "float-patterns-fractions": struct.pack("<8f", 0.1, -2340.5, 1e-40, 123.456, 8388607.5,
                                            -1e-45, 3.0e38, 0.3333333),
}


def words(mode, *items):
    out = bytes([mode])
    for item in items:
        if mode & 1:
            units = item.encode("utf-16-le", "surrogatepass")
            out += bytes([len(units) // 2]) + units
        else:
            data = cp1252(item) if isinstance(item, str) else item
            out += bytes([len(data)]) + data
    return out


ROUNDTRIP = {
    "empty": b"",
    "no-words": words(0),
    "typical": words(0, "hevonen", "kissa", "koira", "äiti", "öljy"),
    "empty-words": words(0, "", "kissa", ""),
    "trailing-blanks": words(0, "kissa  ", "koira\t"),
    "field-characters": words(0, "a,b", '"kissa"', 'ki"ssa', "\rkoira", "hevo\nnen", " vuohi",
                                "\tlehmä", "sika\r"),
    "quote-alone": words(0, '"', '""', '"a"b'),
    "nul-and-ctrl-z": words(0, b"\x00", b"a\x1ab", b"\x81\x8d\x8f\x90\x9d"),
    "every-byte": words(0, bytes(range(0, 128)), bytes(range(128, 256))),
    "longest-typed": words(0, "a" * 23, "ä" * 23),
    "euro-and-others": words(1, "€uro", "Œuvre", "\u0081"),
    "outside-windows-1252": words(1, "kissa", "\u0100", "koira"),
    "lone-surrogate": words(1, "\ud800"),
    "replacement-character": words(1, "\ufffd"),
}

ROUNDTRIP_LONG = {
    # High bits set and flag 2: repeated past one block of the writer and one chunk of the
    # reader; flag 4: past the table's capacity.
    "repeated-past-a-chunk": words(0xF2, "kissa", "koira", "a,b"),
    "repeated-past-capacity": words(0xF4, "", "x"),
    "repeated-both-wide": words(0xF7, "äiti", "€"),
}


def chunk(cid, body, length=None, pad=True):
    """A RIFF chunk: id, little-endian length (its own length unless given), body, pad byte."""
    size = len(body) if length is None else length
    return cid + struct.pack("<I", size) + body + (b"\0" if pad and len(body) % 2 else b"")


def fmt(tag=1, channels=1, rate=22050, bits=16, extra=b""):
    align = channels * max(bits // 8, 1)
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra


def riff(*chunks, form=b"WAVE", head=b"RIFF"):
    body = form + b"".join(chunks)
    return head + struct.pack("<I", len(body)) + body


def ramp(count):
    return bytes(i * 37 % 256 for i in range(count))


# Cue files: the shipped cues' kind ("typical": 16-bit mono at 22,050 Hz), every sample kind
# the reader plays, and the edges of the chunk walk and of the format. The tests replay the
# shipped cues themselves too (data/sounds/).
WAVE_FILES = {
    "empty": b"",
    "riff-only": b"RIFF",
    "header-only": riff(),
    "typical": riff(chunk(b"fmt ", fmt()), chunk(b"data", ramp(64))),
    "unsigned-8-stereo": riff(chunk(b"fmt ", fmt(channels=2, bits=8)), chunk(b"data", ramp(30))),
    "int-24": riff(chunk(b"fmt ", fmt(bits=24)), chunk(b"data", ramp(33))),
    "int-24-stereo-part-frame": riff(chunk(b"fmt ", fmt(channels=2, bits=24)),
                                     chunk(b"data", ramp(6 * 5 + 4))),
    "int-32": riff(chunk(b"fmt ", fmt(bits=32)), chunk(b"data", ramp(40))),
    "float-32-stereo": riff(chunk(b"fmt ", fmt(tag=3, channels=2, bits=32)),
                            chunk(b"data", struct.pack("<8f", 0, 0.5, -0.5, 1, -1, 0.25, 2, -2))),
    "float-64": riff(chunk(b"fmt ", fmt(tag=3, bits=64)), chunk(b"data", ramp(64))),
    "extensible": riff(chunk(b"fmt ", fmt(tag=0xFFFE, extra=struct.pack("<H", 22) + bytes(22))),
                       chunk(b"data", ramp(16))),
    "adpcm": riff(chunk(b"fmt ", fmt(tag=2, bits=4)), chunk(b"data", ramp(16))),
    "bits-12": riff(chunk(b"fmt ", fmt(bits=12)), chunk(b"data", ramp(16))),
    "no-channels": riff(chunk(b"fmt ", fmt(channels=0)), chunk(b"data", ramp(16))),
    "three-channels": riff(chunk(b"fmt ", fmt(channels=3)), chunk(b"data", ramp(18))),
    "rate-zero": riff(chunk(b"fmt ", fmt(rate=0)), chunk(b"data", ramp(16))),
    "rate-highest": riff(chunk(b"fmt ", fmt(rate=384000)), chunk(b"data", ramp(16))),
    "rate-past-highest": riff(chunk(b"fmt ", fmt(rate=384001)), chunk(b"data", ramp(16))),
    "fmt-with-cb-size": riff(chunk(b"fmt ", fmt(extra=b"\0\0")), chunk(b"data", ramp(16))),
    "fmt-short": riff(chunk(b"fmt ", fmt()[:14]), chunk(b"data", ramp(16))),
    "fmt-cut-by-the-end": riff(chunk(b"fmt ", fmt(), pad=False))[:-4],
    "fmt-longer-than-the-file": riff(chunk(b"fmt ", fmt(), length=0x7FFFFFFF)),
    "two-formats": riff(chunk(b"fmt ", fmt(bits=8)), chunk(b"fmt ", fmt(channels=2)),
                        chunk(b"data", ramp(16))),
    "bad-second-format": riff(chunk(b"fmt ", fmt()), chunk(b"fmt ", fmt(bits=7)),
                              chunk(b"data", ramp(16))),
    "data-before-fmt": riff(chunk(b"data", ramp(16)), chunk(b"fmt ", fmt())),
    "no-data": riff(chunk(b"fmt ", fmt()), chunk(b"LIST", b"INFOx")),
    "data-empty": riff(chunk(b"fmt ", fmt()), chunk(b"data", b"")),
    "data-less-than-a-frame": riff(chunk(b"fmt ", fmt(channels=2)), chunk(b"data", b"abc")),
    "data-cut-by-the-end": riff(chunk(b"fmt ", fmt()), chunk(b"data", ramp(20), length=1000)),
    "data-length-all-ones": riff(chunk(b"fmt ", fmt()), chunk(b"data", ramp(10),
                                                                length=0xFFFFFFFF)),
    "odd-chunk-padded": riff(chunk(b"fmt ", fmt()), chunk(b"LIST", b"INFOabc"),
                             chunk(b"data", ramp(8))),
    "odd-chunk-unpadded": riff(chunk(b"fmt ", fmt()), chunk(b"LIST", b"INFOabc", pad=False),
                               chunk(b"data", ramp(8))),
    "chunk-length-all-ones": riff(chunk(b"fmt ", fmt()), chunk(b"junk", b"", length=0xFFFFFFFF),
                                  chunk(b"data", ramp(8))),
    "second-data": riff(chunk(b"fmt ", fmt()), chunk(b"data", ramp(4)), chunk(b"data", ramp(8))),
    "riff-length-wrong": b"RIFF\xff\xff\xff\xff" + riff(chunk(b"fmt ", fmt()),
                                                          chunk(b"data", ramp(8)))[8:],
    "rifx": riff(chunk(b"fmt ", fmt()), chunk(b"data", ramp(8)), head=b"RIFX"),
    "avi": riff(chunk(b"fmt ", fmt()), chunk(b"data", ramp(8)), form=b"AVI "),
    "lower-case-ids": riff(chunk(b"FMT ", fmt()), chunk(b"DATA", ramp(8))),
}


def write(target, seeds):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


write("wordfields", WORD_FILES)
write("wordfields-long", LOAD_LONG)
write("loadwordtable", WORD_FILES)
write("loadwordtable-long", LOAD_LONG)
write("settings", SETTINGS)
write("roundtrip", ROUNDTRIP)
write("roundtrip-long", ROUNDTRIP_LONG)
write("wavefile", WAVE_FILES)
