#!/usr/bin/env bash
# Writes the program's images into resources/images/ (one PNG per name, at the
# size the program asks for). Most pictures come from the public-domain Tango
# icon theme (Debian package tango-icon-theme); the ones Tango has no picture
# for are drawn here with ImageMagick in Tango's palette, at four times their
# size and scaled down so the edges are smooth.
#
# Needs: tango-icon-theme, imagemagick, librsvg2-bin. The generated PNGs are
# committed, so building the program needs none of these.
set -euo pipefail
cd "$(dirname "$0")"

TANGO=${TANGO:-/usr/share/icons/Tango}
T16=$TANGO/16x16
OUT=images
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

IM=/usr/bin/convert
FONT_BOLD=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf

# Tango palette.
DARK='#2e3436'
BLUE='#3465a4'
BLUE_DARK='#204a87'
BLUE_LIGHT='#729fcf'
RED='#cc0000'
RED_LIGHT='#ef2929'
BROWN='#8f5902'
BROWN_LIGHT='#c17d11'
WHITE='#eeeeec'

# copy NAME TANGO_FILE: the Tango picture as it is (16x16).
copy() { "$IM" "$T16/$2" -background none -gravity center -extent 16x16 "PNG32:$OUT/$1.png"; }

# scaled NAME TANGO_FILE WxH: the Tango picture scaled to a smaller size.
scaled() { "$IM" "$T16/$2" -filter Lanczos -resize "$3" -background none -gravity center -extent "$3" "PNG32:$OUT/$1.png"; }

# disabled NAME SOURCE_NAME: the greyed, faded form of another image.
disabled() {
    "$IM" "$OUT/$2.png" -colorspace Gray -colorspace sRGB -channel A -evaluate multiply 0.45 +channel \
        "PNG32:$OUT/$1.png"
}

# badge NAME BASE_FILE OVERLAY_FILE SIZE: a small picture at the bottom right
# of a 16x16 Tango picture (e.g. an arrow on a folder).
badge() {
    "$IM" "$1" \( "$2" -filter Lanczos -resize "$4" \) -gravity southeast -geometry +0+0 -composite \
        "PNG32:$3"
}

# drawn NAME WxH DRAW_ARGS...: draws on a canvas four times WxH, then scales it down.
drawn() {
    local name=$1 size=$2
    shift 2
    local w=${size%x*} h=${size#*x}
    "$IM" -size "$((w * 4))x$((h * 4))" xc:none "$@" -filter Box -resize "$size" "PNG32:$OUT/$name.png"
}

# The bug, drawn on a 64x64 canvas into $WORK/bug.png.
draw_bug() {
    "$IM" -size 64x64 xc:none -stroke "$DARK" -strokewidth 4 -fill none \
        -draw "line 20,28 6,20" -draw "line 44,28 58,20" \
        -draw "line 18,40 4,40" -draw "line 46,40 60,40" \
        -draw "line 20,52 8,60" -draw "line 44,52 56,60" \
        -draw "line 26,12 20,2" -draw "line 38,12 44,2" \
        -fill "$DARK" -draw "circle 32,16 32,6" \
        -fill "$RED" -draw "ellipse 32,40 16,21 0,360" \
        -draw "line 32,20 32,61" \
        -fill "$DARK" -stroke none -draw "circle 25,34 25,30" -draw "circle 39,34 39,30" \
        -draw "circle 25,48 25,44" -draw "circle 39,48 39,44" \
        -fill '#ffffff80' -draw "ellipse 24,28 4,3 0,360" \
        "PNG32:$WORK/bug.png"
}

# Pictures taken from Tango.
copy CHARMAP apps/accessories-character-map.png
copy COPY actions/edit-copy.png
copy DELETE actions/edit-delete.png
copy DETACH actions/window-new.png
copy FAVORITES emblems/emblem-favorite.png
copy FILESAVE actions/document-save.png
copy F_CLOSED places/folder.png
copy F_OPEN status/folder-open.png
copy GENERAL categories/preferences-system.png
copy HISTORY actions/appointment.png
copy ITEM mimetypes/text-x-generic.png
copy LOG_CLEAR actions/edit-clear.png
copy LOG_ERROR status/dialog-error.png
copy LOG_INFO status/dialog-information.png
copy LOG_WARNING status/dialog-warning.png
copy ANIMATION devices/camera-video.png
copy NEWFOLDER actions/folder-new.png
copy NEWITEM actions/document-new.png
copy OPEN_TEXTBROWSER apps/accessories-text-editor.png
copy OPTIONS emblems/emblem-system.png
copy PROPERTY actions/document-properties.png
copy RELOAD actions/view-refresh.png
copy TB_MUSIC mimetypes/audio-x-generic.png
copy TB_SOUND status/audio-volume-high.png
scaled MOVEDOWN actions/go-down.png 12x12
scaled MOVELEFT actions/go-previous.png 12x12
scaled MOVERIGHT actions/go-next.png 12x12
scaled MOVEUP actions/go-up.png 12x12

# The search tool is narrower than the others: the magnifier over a page.
"$IM" "$T16/actions/edit-find.png" -filter Lanczos -resize 14x14 -background none -gravity center \
    -extent 14x16 "PNG32:$OUT/FIND_TEXT.png"

# Disabled forms.
disabled FILESAVE_D FILESAVE
disabled F_CLOSED_D F_CLOSED

# Composed from Tango pictures: a page that is reloaded; commit (arrow up out
# of the folder) and update (arrow down into it).
badge "$T16/mimetypes/text-x-generic.png" "$T16/actions/view-refresh.png" "$OUT/REFRESHDOC.png" 10x10
badge "$T16/places/folder.png" "$T16/actions/go-up.png" "$OUT/TB_COMMIT.png" 10x10
badge "$T16/places/folder.png" "$T16/actions/go-down.png" "$OUT/TB_UPDATE.png" 10x10

# Drawn pictures.
draw_bug
"$IM" "$WORK/bug.png" -filter Box -resize 16x16 "PNG32:$OUT/TB_BUG.png"
# The bug tracker's page: the web globe with the bug in its corner, 16x15.
"$IM" "$T16/apps/internet-web-browser.png" -background none -gravity northwest -extent 16x15 \
    \( "$WORK/bug.png" -filter Box -resize 9x9 \) -gravity southeast -geometry +0+0 -composite \
    "PNG32:$OUT/TB_MANTIS.png"

drawn AI 16x16 -fill "$BLUE" -stroke "$BLUE_DARK" -strokewidth 4 -draw "roundrectangle 3,7 60,56 10,10" \
    -stroke none -fill white -font "$FONT_BOLD" -pointsize 36 -gravity center -annotate +0+1 "AI"

drawn FILTER 16x16 -fill "$BLUE_LIGHT" -stroke "$BLUE_DARK" -strokewidth 4 \
    -draw "polygon 4,8 60,8 38,32 38,58 26,50 26,32"

drawn MODEALPHABETIC 16x16 -fill "$DARK" -font "$FONT_BOLD" -pointsize 30 \
    -gravity northwest -annotate +2-2 "A" -annotate +2+30 "Z" \
    -stroke "$BLUE_DARK" -strokewidth 6 -draw "line 48,6 48,46" \
    -stroke none -fill "$BLUE_DARK" -draw "polygon 36,40 60,40 48,60"

drawn MODECATEGORY 15x15 -fill "$BLUE" -stroke "$BLUE_DARK" -strokewidth 3 \
    -draw "rectangle 2,3 14,15" -draw "rectangle 2,33 14,45" \
    -stroke none -fill "$DARK" -draw "rectangle 20,6 58,12" -draw "rectangle 20,36 58,42" \
    -fill "$BLUE_LIGHT" -draw "rectangle 20,20 50,25" -draw "rectangle 20,50 50,55"

drawn NEXTDN 12x12 -fill "$BLUE" -stroke "$BLUE_DARK" -strokewidth 3 \
    -draw "polygon 4,10 44,10 24,34" -draw "rectangle 4,38 44,44"
drawn NEXTUP 12x12 -fill "$BLUE" -stroke "$BLUE_DARK" -strokewidth 3 \
    -draw "polygon 4,38 44,38 24,14" -draw "rectangle 4,4 44,10"

# Tango's media buttons are pale grey; the player tools are drawn in colour.
GREEN='#73d216'
GREEN_DARK='#4e9a06'
drawn PLAY 16x16 -fill "$GREEN" -stroke "$GREEN_DARK" -strokewidth 4 -draw "polygon 14,6 56,32 14,58"
drawn PAUSE 16x16 -fill "$BLUE_LIGHT" -stroke "$BLUE_DARK" -strokewidth 4 \
    -draw "roundrectangle 10,8 26,56 3,3" -draw "roundrectangle 38,8 54,56 3,3"

drawn PHYSICS 16x16 -fill none -stroke "$BLUE_DARK" -strokewidth 3 -draw "stroke-dasharray 5 5 path 'M 4,56 Q 18,0 36,30'" \
    -stroke "$DARK" -strokewidth 4 -draw "line 2,61 62,61" \
    -stroke '#a40000' -strokewidth 3 -fill "$RED" -draw "circle 46,44 46,30" \
    -stroke none -fill '#ffffffa0' -draw "circle 41,39 41,35"

drawn RENAME 16x16 -fill white -stroke "$DARK" -strokewidth 4 -draw "rectangle 2,16 61,48" \
    -stroke none -fill "$DARK" -font "$FONT_BOLD" -pointsize 28 -gravity west -annotate +6+0 "ab" \
    -fill "$BLUE_DARK" -draw "rectangle 44,10 48,54" -draw "rectangle 38,8 54,12" -draw "rectangle 38,52 54,56"

tree() {  # tree SIGN: the [+] or [-] box with two children hanging off it.
    drawn "$1" 16x16 -fill none -stroke "$DARK" -strokewidth 3 \
        -draw "line 14,26 14,54" -draw "line 14,38 26,38" -draw "line 14,54 26,54" \
        -fill white -draw "rectangle 2,2 26,26" \
        -stroke none -fill "$BLUE" -draw "rectangle 30,34 60,42" -draw "rectangle 30,50 60,58" \
        -fill "$DARK" -draw "rectangle 7,12 21,16" "${@:2}"
}
tree TREEEXPAND -draw "rectangle 12,7 16,21"
tree TREECOLLAPSE

# The program's icon: two speech bubbles, the texts of a game in several
# languages. 48x48 for the window and the desktop.
rsvg-convert -w 48 -h 48 "$TANGO/scalable/apps/internet-group-chat.svg" -o "$WORK/chat.png"
"$IM" "$WORK/chat.png" "PNG32:$OUT/KORVANE.png"

# No time stamps or other metadata, so that running the script again without
# changes leaves the files byte for byte as they were.
for file in "$OUT"/*.png; do
    "$IM" "$file" -strip -define png:exclude-chunk=date,time,tEXt,zTXt,iTXt "PNG32:$file"
done

echo "Wrote $(ls "$OUT" | wc -l) images to $(pwd)/$OUT"
