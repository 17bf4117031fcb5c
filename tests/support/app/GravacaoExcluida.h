#pragma once

#include <functional>
#include <string>

#include <QVariant>

class QWidget;
class TDataSet;
class TPrompterRoteiro;

// A window's save of a record that another station deletes while the clerk types in it, as GravarRegistroExcluido
// runs it.
struct TGravacaoExcluida {
    std::function<void()> Digitar;                // the clerk's typing over the record shown, by events
    std::function<void()> ExcluirNaOutraEstacao;  // the other station's delete, through its own data module
    std::function<QWidget*()> Gravar;
    std::string Recusa;                  // the whole sentence of the refusal
    std::string Incluir;                 // its button that keeps the typing as a new record
    std::function<QWidget*()> Seguinte;  // another button of the window, which must work at once
    std::function<int()> ComODigitado;   // the records the server holds with what was typed
};

// The other station's delete of the row whose Campo holds Valor, through its own dataset (applied, when cached).
void ExcluirNaOutraEstacao(TDataSet& DataSet, const char* Campo, const QVariant& Valor);

// For each answer ("Incluir …" and "Descartar"): the typing, the delete at the other station, "Gravar" clicked with the
// mouse: refused once with the sentence and the choice; DataSet, the window's, is off the gone record, in insert
// state holding the typing when kept (a second "Gravar" stores it as one new record) and at rest when dropped, nothing
// stored; then Seguinte is clicked and must work without a word. Preparar stores the record again as it first was,
// and shows it.
void GravarRegistroExcluido(TPrompterRoteiro& Prompter, TDataSet& DataSet, const std::function<void()>& Preparar,
                            const TGravacaoExcluida& Gravacao);
