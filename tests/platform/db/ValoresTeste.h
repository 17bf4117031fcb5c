#pragma once

#include <string>

#include <QString>
#include <QVariant>

// The data set tests' values as text and back.
inline QVariant Q(const std::string& Texto) { return QString::fromStdString(Texto); }
inline std::string Texto(const QVariant& v) { return v.toString().toStdString(); }
