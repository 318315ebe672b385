#pragma once

#include "core/ChartPicture.h"

class RawDataChart;

// Saves the chart as a picture, drawn as paper gets it (drawChartOnPaper) on
// a white page of the requested size, in the colours the chart holds. The
// file is written whole or not at all: an existing file stays as it was when
// saving fails, which throws common::AppError naming the file and the cause.
void writeChartPicture(RawDataChart &chart, const ChartPictureRequest &request);
