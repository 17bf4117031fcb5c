/*
 * Shared pieces of the lookup windows: swapping a query's statement, building the list grid and
 * the capitals edit, and writing a picked day as text. The widgets are created under the parent
 * given, which owns and deletes them.
 */
#include "app/mdfe/ConsultasMdfe.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"

void TrocarConsulta(TQuery& Consulta, const std::string& Sql, std::vector<QVariant> Valores) {
    Consulta.Close();
    // The values travel apart from the statement, in the order of its "?" marks.
    Consulta.SetSQL(Sql, std::move(Valores));
    Consulta.Open();
}

QTableView* GradeLista(const char* Nome, std::vector<TColunaGrade> Colunas, TDataSource& Fonte, QWidget* Pai) {
    auto* grade = new QTableView(Pai);
    grade->setObjectName(Nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setVisible(false);
    grade->verticalHeader()->setDefaultSectionSize(22);
    grade->horizontalHeader()->setStretchLastSection(true);
    LigarGrade(grade, std::move(Colunas), Fonte);
    return grade;
}

QLineEdit* EditMaiusculo(const char* Nome, QWidget* Pai) {
    auto* edit = new QLineEdit(Pai);
    edit->setObjectName(Nome);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& Texto) {
        const QString maiusculo = Q(Maiusculas(Texto.toStdString()));
        // Ends the recursion: setText below emits textChanged again, and that nested call finds
        // the text already in capitals. Typing "ab1" sets "AB1", whose own signal stops here.
        if (maiusculo == Texto) return;
        // setText moves the cursor to the end, so the position is kept and put back; otherwise a
        // letter typed in the middle would throw the clerk to the end of the text.
        const int cursor = edit->cursorPosition();
        edit->setText(maiusculo);
        edit->setCursorPosition(cursor);
    });
    return edit;
}

std::string Data(const QDateEdit* Seletor) { return Seletor->date().toString("dd/MM/yyyy").toStdString(); }
