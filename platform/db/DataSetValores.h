#pragma once

#include <string>

#include <QMetaType>
#include <QVariant>

#include "platform/db/DataSet.h"

// How the dataset layer holds values: every value in the Qt type of its field's kind (QString, qlonglong, double,
// QDate, QDateTime, QTime, QByteArray) or null, so that comparing, ordering and binding treat them alike.

// Converts Valor to the kind of Def; a zero or impossible date is null. Raises EBancoDados naming Onde and the
// field when a text is not a number or date of the field's kind.
QVariant NormalizarValor(const QVariant& Valor, const TFieldDef& Def, const std::string& Onde);

// The kind of a column that no declared field describes, from the type its values come in.
TTipoCampo TipoDoQt(QMetaType Tipo);

// Equality of two normalized values of one field: nulls are equal to each other only; text is compared exactly.
bool ValoresIguais(const QVariant& a, const QVariant& b);

// Order of two normalized values of one field; null first.
int CompararValores(const QVariant& a, const QVariant& b);

bool TextoVazioOuNulo(const QVariant& Valor);
