#pragma once

#include "imaging/ImageBuffer.h"

#include <string>

// Photographs for the benchmarks, made at run time in a temporary folder: Debian's wallpapers
// (package mate-backgrounds) when they are installed, else generated pictures of the same size
// with gradients, noise and edges, coded at quality 90. Notes() says which were used.

// A JPEG file of a 5640 x 3172 photograph.
const std::string& ElephantsJpeg();
// A 3072 x 2048 photograph as a 24-bit BGR buffer.
const CImageBuffer& NaturePhoto();
// Where the photographs came from, one line each.
const std::string& PhotoNotes();
// A scratch folder for files the benchmarks write; removed at exit.
const std::string& ScratchFolder();
