#!/bin/sh
# Draws the content browser's 64 x 64 tile icons into sample/content/textures/icons with
# ImageMagick's convert (the committed PNGs were made by this script). Run from the top folder.
set -eu
out=sample/content/textures/icons
mkdir -p "$out"
draw() {  # name, then convert drawing options
  name=$1
  shift
  convert -size 64x64 xc:none -strokewidth 3 "$@" -strip "PNG32:$out/$name"
}
# A folder: tab and body.
draw path_icon.png -fill '#e0b040' -draw 'roundrectangle 6,12 28,22 3,3' -draw 'roundrectangle 6,18 58,52 4,4'
# A script: a page with lines of text.
draw script.png -fill '#f0f0f0' -stroke '#6090d0' -draw 'rectangle 14,6 50,58' \
  -draw 'line 21,18 43,18' -draw 'line 21,28 43,28' -draw 'line 21,38 37,38' -draw 'line 21,48 40,48'
# A node graph: two nodes and their link.
draw node.png -stroke '#c0c0c0' -draw 'line 24,22 40,42' -stroke none -fill '#50b0e0' \
  -draw 'roundrectangle 4,10 28,30 4,4' -fill '#e07050' -draw 'roundrectangle 36,34 60,54 4,4'
# A config: a gear's ring and teeth.
draw config.png -fill '#a0a0b0' -draw 'rectangle 28,6 36,58' -draw 'rectangle 6,28 58,36' \
  -draw 'circle 32,32 32,14' -fill none -stroke '#303040' -draw 'circle 32,32 32,24'
# Shaders: a triangle, green for vertex and orange for fragment stages.
draw shader_v.png -fill '#60c060' -draw 'polygon 32,6 60,56 4,56'
draw shader_f.png -fill '#f09030' -draw 'polygon 32,6 60,56 4,56'
# Meshes (STL, OBJ, PLY, FBX): a wire cube.
draw stl.png -fill none -stroke '#90c0f0' -draw 'rectangle 8,20 40,52' -draw 'polyline 8,20 24,8 56,8 40,20' \
  -draw 'polyline 56,8 56,40 40,52'
# Scenes (glTF, COLLADA, 3DS): a shaded cube.
draw model.png -stroke none -fill '#7090c0' -draw 'polygon 8,20 40,20 40,56 8,56' \
  -fill '#a0c0f0' -draw 'polygon 8,20 24,8 56,8 40,20' -fill '#506890' -draw 'polygon 40,20 56,8 56,44 40,56'
# Images: a framed landscape.
draw info.png -fill '#d0e8ff' -stroke '#808080' -draw 'rectangle 6,10 58,54' -stroke none \
  -fill '#60a060' -draw 'polygon 8,52 26,28 40,44 48,36 56,52' -fill '#f0d040' -draw 'circle 46,22 46,17'
