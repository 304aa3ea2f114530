#!/usr/bin/env bash
# Remakes the pictures of this folder with ImageMagick (not part of the build: the results
# are committed): a screenshot of an application window and a flat diagram.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
font=DejaVu-Sans

# A 1280 x 800 screenshot: title bar, menu, toolbar, a list on the left, text on the right.
draw=(-fill '#1f4e79' -draw 'rectangle 0,0 1279,29'
      -fill white -pointsize 14 -draw "text 12,20 'Quarterly report - Melvora Writer'"
      -fill '#f3f3f3' -draw 'rectangle 0,30 1279,53'
      -fill '#e1e1e1' -draw 'rectangle 0,54 1279,91'
      -fill '#c8d8ea' -draw 'rectangle 0,92 259,799'
      -fill white -draw 'rectangle 260,92 1279,799')
x=8
for word in File Edit View Insert Format Tools Table Window Help; do
  draw+=(-fill black -pointsize 13 -draw "text $x,47 '$word'")
  x=$((x + 70))
done
for i in $(seq 0 23); do
  colour=$(printf '#%02x%02x%02x' $((40 + i * 8)) $((120 + i * 5)) $((200 - i * 6)))
  draw+=(-fill "$colour" -draw "roundrectangle $((8 + i * 40)),60 $((36 + i * 40)),86 4,4")
done
for i in $(seq 0 30); do
  draw+=(-fill '#202020' -pointsize 12 -draw "text 16,$((116 + i * 22)) 'Chapter $((i + 1)): section $((i * 7 % 13 + 1))'")
done
lines=("The figures of the third quarter show sales up by 12 per cent against the second,"
       "with the northern region ahead of plan for the first time this year. Costs rose"
       "less than expected, as the new warehouse opened on time and within its budget."
       "Returns fell to 1.8 per cent of orders after the packaging change in August.")
for i in $(seq 0 27); do
  draw+=(-fill black -pointsize 14 -draw "text 290,$((130 + i * 23)) '${lines[$((i % 4))]}'")
done
convert -size 1280x800 xc:white -font "$font" "${draw[@]}" "PNG24:$here/screenshot.png"

# A 1920 x 1080 flat diagram: boxes joined by lines, each labelled, in 16 colours.
draw=()
for row in 0 1 2; do
  for column in 0 1 2 3; do
    left=$((120 + column * 440)); top=$((140 + row * 300))
    draw+=(-fill '#dbe8f5' -stroke '#1f4e79' -strokewidth 3
           -draw "roundrectangle $left,$top $((left + 300)),$((top + 160)) 18,18"
           -stroke none -fill '#1f4e79' -pointsize 28
           -draw "text $((left + 40)),$((top + 92)) 'Step $((row * 4 + column + 1))'")
    if [ "$column" -lt 3 ]; then
      draw+=(-stroke '#404040' -strokewidth 4 -draw "line $((left + 300)),$((top + 80)) $((left + 440)),$((top + 80))")
    fi
  done
done
convert -size 1920x1080 xc:white -font "$font" "${draw[@]}" -colors 16 "PNG8:$here/diagram.png"
