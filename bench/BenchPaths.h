// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Each hot path is measured by a pair: the project's operation and its floor, the least work
// that does the same job. BenchMain.cpp lists the pairs and prints their ratios.

#include <benchmark/benchmark.h>

void DecodeEighth(benchmark::State& state);
void DecodeEighthFloor(benchmark::State& state);
void DecodeFull(benchmark::State& state);
void DecodeFullFloor(benchmark::State& state);
void EncodeQ95(benchmark::State& state);
void EncodeQ95Floor(benchmark::State& state);
void Rotate90(benchmark::State& state);
void Rotate90Floor(benchmark::State& state);
void Reduce8Bit(benchmark::State& state);
void Reduce8BitFloor(benchmark::State& state);
void Grid36(benchmark::State& state);
void Grid36Floor(benchmark::State& state);
void Grid36Cores(benchmark::State& state);
void Grid36Cores2(benchmark::State& state);
void Enlarge(benchmark::State& state);
void EnlargeFirstPaint(benchmark::State& state);
void NextEnlarged(benchmark::State& state);
void EnlargeFloor(benchmark::State& state);
void EnlargeAfterRest(benchmark::State& state);
void BigDecodeFloor(benchmark::State& state);
void EnlargeColdClickBaseline(benchmark::State& state);
void Baseline24MpFloor(benchmark::State& state);
void EnlargeColdClickProgressive(benchmark::State& state);
void SaveSection100k(benchmark::State& state);
void SaveSection100kFloor(benchmark::State& state);
// On a simulated optical drive (SimulatedDrive.h).
void Grid36Disc(benchmark::State& state);
void Grid36DiscFloor(benchmark::State& state);
void EnlargeNextDisc(benchmark::State& state);
void EnlargeNextDiscFloor(benchmark::State& state);
