#!/usr/bin/env bash
# Draws the pictures of data/pictures (the start-page logo, the side-bar
# pictures and the race sheet's logo) with ImageMagick. The PNG files are kept in the repository; run
# this only to change them (needs the Debian package imagemagick).
# "pdflogo.jpg" is a JPEG: the race sheet names its logo by that name.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/data/pictures"
mkdir -p "$out"
im=/usr/bin/convert
bold=/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
regular=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf

# Side-bar pictures: drawn at 160 x 160 on a rounded tile, shrunk to 40 x 40.
icon() { # name, tile colour, draw commands...
  local name=$1 colour=$2
  shift 2
  "$im" -size 160x160 xc:none -fill "$colour" -draw "roundrectangle 6,6 153,153 28,28" \
    -fill none -stroke white -strokewidth 10 "$@" \
    -resize 40x40 -strip "PNG32:$out/$name.png"
}

icon about '#2E6DB4' -draw "circle 80,80 80,30" -fill white -stroke none \
  -draw "circle 80,56 80,47" -draw "roundrectangle 72,72 88,112 4,4"
icon firmware '#2F8F4E' -draw "rectangle 42,52 118,128" \
  -draw "line 58,52 58,38" -draw "line 80,52 80,38" -draw "line 102,52 102,38" \
  -draw "line 58,128 58,142" -draw "line 102,128 102,142" \
  -fill white -stroke none -draw "polygon 80,62 104,92 90,92 90,116 70,116 70,92 56,92"
icon data '#D9822B' -draw "line 34,34 34,126" -draw "line 34,126 130,126" \
  -draw "polyline 44,110 66,84 86,96 108,60 126,44"
icon calc '#6A4C9C' -draw "roundrectangle 46,26 114,134 8,8" -strokewidth 0 -fill white \
  -draw "rectangle 56,38 104,58" \
  -draw "rectangle 56,70 70,84" -draw "rectangle 74,70 86,84" -draw "rectangle 90,70 104,84" \
  -draw "rectangle 56,92 70,106" -draw "rectangle 74,92 86,106" -draw "rectangle 90,92 104,122" \
  -draw "rectangle 56,114 86,122"
icon settings '#3C7D8C' -draw "line 40,50 120,50" -draw "line 40,80 120,80" -draw "line 40,110 120,110" \
  -fill white -stroke none -draw "circle 64,50 64,38" -draw "circle 98,80 98,68" -draw "circle 74,110 74,98"
icon curve '#B83A3A' -draw "line 34,34 34,126" -draw "line 34,126 130,126" \
  -draw "bezier 40,120 90,120 80,40 128,40"
icon governor '#2F5F8F' -draw "line 30,60 130,60" -draw "line 80,60 80,118" \
  -draw "line 56,118 104,118" -fill white -stroke none -draw "circle 80,60 80,50"
icon speed '#8F6A2F' -draw "arc 34,40 126,132 180,360" -draw "line 80,86 110,58" \
  -fill white -stroke none -draw "circle 80,86 80,78"
icon other '#5F6B75' -fill white -stroke none \
  -draw "circle 48,80 48,68" -draw "circle 80,80 80,68" -draw "circle 112,80 112,68"
icon records '#7A8F2F' -draw "roundrectangle 44,32 116,134 8,8" \
  -draw "line 58,62 102,62" -draw "line 58,84 102,84" -draw "line 58,106 90,106"

# The logo of the start page, at the size the start page shows it.
"$im" -size 427x589 gradient:'#163A5F'-'#2E8C9A' -rotate -90 \
  -fill none -stroke '#FFFFFF40' -strokewidth 2 \
  -draw "circle 480,330 480,200" -draw "circle 480,330 480,230" -draw "circle 480,330 480,260" \
  -fill '#FFFFFF' -stroke none -draw "circle 480,330 480,310" \
  -fill '#F4C542' -draw "polygon 490,200 450,280 480,280 464,350 520,250 488,250 514,200" \
  -fill white -font "$bold" -pointsize 54 -annotate +40+140 'ESC Workbench' \
  -font "$regular" -pointsize 22 -annotate +42+185 'Speed controllers, program box' \
  -annotate +42+215 'and interface box over USB' \
  -fill '#FFFFFFB0' -pointsize 18 -annotate +42+380 'Settings  ·  Curves  ·  Firmware  ·  Tools' \
  -strip "PNG24:$out/logo.png"

# The race sheet's logo (top left of the sheet, and so of the report's
# header): drawn at four times the 128 x 85 pixels the sheet shows it, then
# shrunk, so its lines and letters are smooth at that size.
"$im" -size 340x512 gradient:'#163A5F'-'#2E8C9A' -rotate -90 \
  -fill '#F4C542' -stroke none -draw "polygon 404,28 336,160 384,160 356,282 468,112 412,112 452,28" \
  -fill white -font "$bold" -pointsize 132 -annotate +30+150 'ESC' \
  -font "$regular" -pointsize 56 -annotate +34+222 'Workbench' \
  -fill '#FFFFFFD0' -draw "rectangle 34,252 302,258" \
  -font "$bold" -pointsize 46 -annotate +34+312 'RACE SHEET' \
  -resize 128x85 -strip -quality 100 "JPEG:$out/pdflogo.jpg"
