#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Asks where to save a table as CSV (in the user's documents, under suggestedName) and saves it
// whole or not at all; a failure is told in a box over parent. The path saved to; empty when
// the user chose none or the save failed.
QString exportCsv(QWidget *parent, const QString &title, const QString &suggestedName,
                  const QByteArray &csv);

// Saves csv to path whole or not at all; the reason it could not, empty when it did.
QString saveCsv(const QString &path, const QByteArray &csv);
