#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// What a drop on the viewer's window asks for: raw data files to load, in the
// order they were dropped, or a refusal to tell the operator.
struct RawDataDrop
{
    QStringList paths;   // local *.rec files (any letter case), never folders
    QString refusal;     // set when anything dropped is no raw data file; then paths is empty

    // A drop is taken whole or not at all: one item that is no raw data file
    // refuses all of them, naming the first such item.
    static RawDataDrop of(const QList<QUrl> &urls);
};
