#!/usr/bin/env bash
# Makes the application icon (64x64, 24 bits per pixel) and the background photograph
# (2380x2024 JPEG) with ImageMagick. The results are committed; run this only to remake them.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
convert -size 2380x2024 -define gradient:angle=160 gradient:'#5b86b8-#f2d7a6' \
  \( -size 2380x2024 -seed 2021 plasma:fractal -blur 0x12 \) -compose overlay -composite -quality 85 background.jpg
convert -size 64x64 xc:'#1f4e79' -fill '#f2c14e' -draw 'polygon 8,52 32,10 56,52' \
  -fill '#ffffff' -draw 'rectangle 24,36 40,52' -type TrueColor BMP3:"$tmp/icon.bmp"
# ImageMagick writes icons at 32 bits per pixel; wrap the 24-bit bitmap into an .ico by hand.
python3 - "$tmp/icon.bmp" icon.ico <<'PY'
import struct, sys
bmp = open(sys.argv[1], 'rb').read()
offset = struct.unpack_from('<I', bmp, 10)[0]
w, h = struct.unpack_from('<ii', bmp, 18)
assert (w, h) == (64, 64) and struct.unpack_from('<H', bmp, 28)[0] == 24
pixels = bmp[offset:offset + 64 * 64 * 3]
mask = bytes(64 * 8)  # AND mask: every pixel opaque; rows of 64 bits are already 4-byte aligned
header = struct.pack('<IiiHHIIiiII', 40, 64, 128, 1, 24, 0, len(pixels) + len(mask), 0, 0, 0, 0)
image = header + pixels + mask
ico = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 64, 64, 0, 0, 1, 24, len(image), 22) + image
open(sys.argv[2], 'wb').write(ico)
PY
