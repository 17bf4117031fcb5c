#pragma once

#include <string>
#include <vector>

#include <QDate>
#include <QVariant>

#include "app/base/ComTitulo.h"
#include "app/base/GradeDados.h"
#include "app/base/SeletorData.h"

class QDateEdit;
class QLineEdit;
class QTableView;
class QWidget;
class TQuery;

// What the MDF-e desk's lookup windows share: their searches replace the statement of a data module's query,
// whose values are bound to its "?" marks (what the user typed never becomes SQL), and their grids list whole rows.

// Closes the query, gives it Sql with its values and opens it.
void TrocarConsulta(TQuery& Consulta, const std::string& Sql, std::vector<QVariant> Valores = {});

// A grid that lists and selects whole rows of the data source, read-only.
QTableView* GradeLista(const char* Nome, std::vector<TColunaGrade> Colunas, TDataSource& Fonte, QWidget* Pai);

// An edit named Nome whose letters become capitals as they come in; made before the edit's other connections, so
// that these see the capitals.
QLineEdit* EditMaiusculo(const char* Nome, QWidget* Pai);

// Data gives a picker's day (SeletorData) as "dd/MM/yyyy", the text the invoice lines keep in IPI.
std::string Data(const QDateEdit* Seletor);
