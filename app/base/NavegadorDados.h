#pragma once

#include <functional>
#include <vector>

#include <QWidget>

class TDataSet;
struct TDataSource;

// The buttons a navigator may offer: the moves, then the editing of the current row, then the cached updates of
// the dataset (read again, store them, drop them).
enum class TBotaoNavegador {
    Primeiro,
    Anterior,
    Proximo,
    Ultimo,
    Incluir,
    Excluir,
    Editar,
    Gravar,
    Cancelar,
    Atualizar,
    Aplicar,
    Desfazer
};

// A row of small buttons, named Nome followed by the button's name, that move through and edit the dataset of a
// data source; deleting asks nothing. The buttons take no focus: what a bound control holds typed reaches the row
// through the dataset (TDataSet::EntregarPendentes) before the button acts. A failure is shown in the error box; one
// because the record is gone also reads the rows again (LerDeNovoSeExcluido). The data source and its dataset must
// outlive the navigator.
class TNavegadorDados : public QWidget {
public:
    TNavegadorDados(const char* Nome, TDataSource& Fonte, QWidget* Pai,
                    const std::vector<TBotaoNavegador>& Botoes = {TBotaoNavegador::Primeiro, TBotaoNavegador::Anterior,
                                                                  TBotaoNavegador::Proximo, TBotaoNavegador::Ultimo,
                                                                  TBotaoNavegador::Incluir, TBotaoNavegador::Excluir,
                                                                  TBotaoNavegador::Gravar, TBotaoNavegador::Cancelar});

    // Runs once "+" has put the dataset in insert state, to give the new row the values it starts with; it may
    // cancel the insert.
    std::function<void(TDataSet&)> AoIncluir;
    // Runs each button's work, its reading again included, when set: a window that tells what the work left on it.
    std::function<void(const std::function<void()>& Trabalho)> Envolver;
};
