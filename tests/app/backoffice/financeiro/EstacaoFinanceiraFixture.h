#pragma once

#include <memory>
#include <string>

#include <QPointer>

#include "app/backoffice/financeiro/CONSULTA1.h"
#include "app/backoffice/financeiro/LANCA1.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"

class TPrompterRoteiro;

// A second workstation on the databases of a JanelaCteAtual fixture: a data module of its own, logged in at READ
// COMMITTED as the program is, and its clerk's windows, made as the program makes them when first used. Each delete
// is clicked as the clerk clicks it, the window standing on the record first.
class TOutraEstacaoFinanceira {
public:
    TOutraEstacaoFinanceira(const std::string& BancoEmpresa, const std::string& BancoEmpresas, QWidget& Principal);
    ~TOutraEstacaoFinanceira();

    // The finance window's "&Excluir" on that movement.
    void ExcluirMovimento(int Movimento);
    // The CT-e window's "Excluir CTE" on the record of that number, "Sim" answered to its question.
    void ExcluirCte(const std::string& Numero, TPrompterRoteiro& Prompter);
    // The payables list's "DELETAR ATUAL" on the instalment of that number.
    void ExcluirParcela(int Documento);

    Tfrmmodule Modulo;

private:
    QWidget& principal_;
    std::string bancoEmpresas_;
    QPointer<Tfrmlanca1> financeiro_;
    QPointer<TFRMCONSULTA1> lista_;
    std::unique_ptr<Tfrmnota> cte_;
};
