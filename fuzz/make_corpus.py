#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

Small, valid inputs of each format with a few of its variants, so that the fuzzer starts from
what the readers accept. Run it again after changing it; the files it writes are kept in the
repository.
"""
import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data.encode("latin-1") if isinstance(data, str) else data)


# ID3v1: a few frames' worth of bytes, then the 128-byte tag.
def field(text, size):
    return text[:size].ljust(size, b" ")


def tag(title, artist, album, year, comment, genre):
    return (b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
            + field(comment, 30) + bytes([genre]))


frames = b"\xff\xfb\x90\x64" + bytes(200)
write("id3v1", "latin1", frames + tag(b"Caf\xe9", b"Artist", b"Album", b"1999", b"", 17))
write("id3v1", "utf8", tag("Café ☕".encode(), "Ärtist".encode(), b"", b"2024", b"note", 12))
write("id3v1", "track", frames + tag(b"Song", b"Band", b"Record", b"1987", b"comment\0\x05", 200))
write("id3v1", "zeros", frames + b"TAG" + bytes(125))
write("id3v1", "short", b"TAG" + bytes(60))
write("id3v1", "no-tag", frames)

# ID3v2: each version, its text encodings, unsynchronisation, an extended header, a footer and
# pictures, in front of a few frames' worth of bytes.
def syncsafe(value):
    return bytes((value >> shift) & 0x7F for shift in (21, 14, 7, 0))


def unsync(data):
    out = bytearray()
    for i, byte in enumerate(data):
        out.append(byte)
        if byte == 0xFF and (i + 1 == len(data) or data[i + 1] >= 0xE0 or data[i + 1] == 0):
            out.append(0)
    return bytes(out)


def v2_frame(version, frame_id, body, flags=b"\0\0"):
    if version == 2:
        return frame_id + struct.pack(">I", len(body))[1:] + body
    size = syncsafe(len(body)) if version == 4 else struct.pack(">I", len(body))
    return frame_id + size + flags + body


def v2_tag(version, frames, flags=0, extended=b"", footer=False):
    body = extended + b"".join(frames) + bytes(16)
    if flags & 0x80 and version < 4:
        body = unsync(body)
    tail = bytes([version, 0, flags]) + syncsafe(len(body))
    return b"ID3" + tail + body + (b"3DI" + tail if footer else b"")


utf16 = b"\x01\xff\xfe" + "ÿ Кино ｶ".encode("utf-16-le") + b"\0\0"
jpeg = b"\xff\xd8\xff\xe0" + bytes(40) + b"\xff\xd9"
write("id3v2", "v22-latin1", v2_tag(2, [v2_frame(2, b"TT2", b"\0Caf\xe9\0"),
                                        v2_frame(2, b"TP1", utf16),
                                        v2_frame(2, b"TCO", b"\0(13)"),
                                        v2_frame(2, b"PIC", b"\0PNG\x03\0\x89PNG")]) + frames)
write("id3v2", "v23-utf16-unsync", v2_tag(3, [
    v2_frame(3, b"TIT2", utf16), v2_frame(3, b"TRCK", b"\x003/12"),
    v2_frame(3, b"APIC", b"\0image/png\0\x04\0\x89PNG"),
    v2_frame(3, b"APIC", b"\0image/jpeg\0\x03desc\0" + jpeg)], 0xC0,
    struct.pack(">I", 6) + bytes(6)) + frames)
write("id3v2", "v24-utf8-footer", v2_tag(4, [
    v2_frame(4, b"TIT2", b"\x03T\xc3\xadt\xc3\xa9\0second"),
    v2_frame(4, b"TPE1", b"\x02" + "Band ÿ".encode("utf-16-be")),
    v2_frame(4, b"TDRC", b"\x032004-05-06"),
    v2_frame(4, b"APIC", syncsafe(len(jpeg) + 13) + unsync(b"\0image/jpeg\0\x03\0" + jpeg),
             b"\0\x03")], 0x50, syncsafe(6) + b"\x01\0", True) + frames)
write("id3v2", "huge-size", b"ID3\x03\0\0\x7f\x7f\x7f\x7f" + v2_frame(3, b"TIT2", b"\0x") + frames)


# APE: items between an optional header and the footer, at the end (before Lyrics3v2, ID3v1).
def ape_tag(items, header, version=2000):
    body = b"".join(struct.pack("<II", len(v), f) + k + b"\0" + v for k, v, f in items)

    def block(flags):
        return (b"APETAGEX" + struct.pack("<IIII", version, len(body) + 32, len(items), flags)
                + bytes(8))
    return (block(0xA0000000) if header else b"") + body + block(0x80000000 if header else 0)


ape_items = [(b"Title", "Tïtle".encode(), 0), (b"Artist", b"Band", 0), (b"Track", b"3/9", 0),
             (b"Genre", b"(13)", 0), (b"Cover Art (Front)", b"front.jpg\0" + jpeg, 2)]
write("ape", "with-header-id3v1", frames + ape_tag(ape_items, True) + tag(b"v1", b"", b"", b"", b"", 0))
write("ape", "footer-only", frames + ape_tag(ape_items[:3], False))
write("ape", "lyrics3", frames + ape_tag(ape_items[:2], True) + b"LYRICSBEGININD0000200"
      + b"000021LYRICS200" + tag(b"v1", b"", b"", b"", b"", 0))
write("ape", "apev1-latin1", frames + ape_tag([(b"TITLE", b"Caf\xe9", 0)], False, 1000))
write("ape", "count-max", frames + ape_tag(ape_items[:1], False)[:-16] + b"\xff\xff\xff\xff"
      + bytes(12))


# Playlists: the plain format and the extended ones (the target tries every name).
write("playlist", "plain", "/music/a.mp3\r\n/music/b.mp3\r\nrelative/c.mp3\r\n\r\n")
write("playlist", "mixed-ends", "one.mp3\ntwo.mp3\rthree.mp3\r\n\x00after zero\r\n")
write("playlist", "extm3u",
      "#EXTM3U\n#EXTINF:123,Band - Song\nsong.mp3\n#EXTINF:-1,Radio\nhttp://host/x.mp3\n"
      "file:///music/a%20b.mp3\nfile://localhost/music/c.mp3\n../up/d.mp3\n")
write("playlist", "bom-m3u8", b"\xef\xbb\xbf#EXTM3U\r\n/m\xc3\xbcsic/\xe2\x99\xab.mp3\r\n\xff.mp3\r\n")
write("playlist", "pls",
      "[playlist]\nFile2=second.mp3\nTitle2=Two\nFile1=/music/first.mp3\nLength1=60\n"
      "File10=file:///x.mp3\nNumberOfEntries=3\nVersion=2\n")

# INI: a settings file and a skin layout.
write("ini", "settings",
      "[Zorvy]\nVolume=12\nMusicFolder=/home/user/Music\nShuffle=0\n\n[Equalizer]\nBand1=-3\n")
write("ini", "layout",
      b"\xef\xbb\xbf; layout\r\n[Main]\r\nWidth = 275\r\nHeight=$74\r\nX=0x1E\r\nY=-5\r\n"
      b"Title=\"Zorvy\"\r\n[Play]\r\nx=39\r\ny='88'\r\n[Volume]\r\nx=+99999999999\r\n")
write("ini", "odd", "before=header\n[ Spaced ]\n;comment=1\n=novalue\nkey\n[spaced]\nKEY=second\n")
write("ini", "latin1", b"[Main]\nName=Caf\xe9\n")


# Bitmaps: the header layouts and compressions the reader takes, all a few pixels in size.
def bmp(width, height, bits, pixels, palette=b"", compression=0, core=False):
    if core:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels),
                           2835, 2835, len(palette) // 4, 0)
    offset = 14 + len(info) + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return header + info + palette + pixels


def rows(width, height, bits, value):
    stride = (width * bits + 31) // 32 * 4
    return bytes([value]) * stride * height


grey = b"".join(bytes([i, i, i, 0]) for i in range(0, 256, 16))
write("skin_bitmap", "rgb24", bmp(3, 2, 24, rows(3, 2, 24, 0x80)))
write("skin_bitmap", "rgb32-top-down", bmp(2, -2, 32, rows(2, 2, 32, 0x40)))
write("skin_bitmap", "rgb16", bmp(3, 3, 16, rows(3, 3, 16, 0x1f)))
write("skin_bitmap", "pal8", bmp(4, 2, 8, rows(4, 2, 8, 3), grey))
write("skin_bitmap", "pal4", bmp(5, 2, 4, rows(5, 2, 4, 0x12), grey))
write("skin_bitmap", "pal1", bmp(9, 2, 1, rows(9, 2, 1, 0xaa), grey[:8]))
write("skin_bitmap", "core24", bmp(2, 2, 24, rows(2, 2, 24, 0x10), core=True))
# Run-length: runs, an absolute run, a delta, line ends and the end mark.
rle8 = bytes([3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 1, 0, 2, 5, 0, 0, 0, 1])
write("skin_bitmap", "rle8", bmp(4, 3, 8, rle8, grey, compression=1))
rle4 = bytes([4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 0, 2, 0x66, 0, 1])
write("skin_bitmap", "rle4", bmp(4, 2, 4, rle4, grey, compression=2))
write("skin_bitmap", "rle8-early-end", bmp(4, 3, 8, bytes([0, 1]), grey, compression=1))
masks = struct.pack("<III", 0xf800, 0x07e0, 0x001f)
bitfields = bmp(2, 2, 16, masks + rows(2, 2, 16, 0x7f), compression=3)
write("skin_bitmap", "bitfields16", bitfields)


# Arguments: eight bytes of seek position, then the strings split at zero bytes.
def args(position, *strings):
    return struct.pack("<q", position) + b"\0".join(s.encode() if isinstance(s, str) else s
                                                    for s in strings)


write("arguments", "files", args(1_000_000, "song.mp3", "/music", "--", "-dash.mp3"))
write("arguments", "options", args(0, "--volume", "50", "--enqueue", "a.mp3", "--play", "--next"))
write("arguments", "status", args(-5, "--status", "--quit", "--volume=101"))
write("arguments", "help", args(2**62, "-h"))
write("arguments", "uris",
      args(200_000_000, "file:///music/a%20b.mp3", "file://localhost/x?y#z", "file://host/z",
           "/org/zorvy/track/3", "Playlist", "enqueue", b"/raw/\xff\xfe.mp3"))


# Instance messages: the first byte sets the chunk size, then framed messages as a peer sends.
def framed(payload):
    return struct.pack(">I", len(payload)) + payload


write("instance_message", "paths", b"\x03" + framed(b"/music/a.mp3") + framed(b"/m/\xff.mp3"))
write("instance_message", "commands",
      b"\x00" + framed(b"\0status") + framed(b"\0enqueue\0/music/b.mp3") + framed(b"\0BAD"))
write("instance_message", "odd", b"\x10" + framed(b"") + framed(b"a\0b") + framed(b"/x")[:5])
write("instance_message", "oversized", b"\xff" + framed(b"/ok") + struct.pack(">I", 65537) + b"xx")
