#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QVariant>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "ConhecimentoFixture.h"
#include "RelogioFixo.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/module.h"
#include "app/nota.h"

// Columns of a row as name and value; a null QVariant stores NULL.
using TColunasImportacao = std::vector<std::pair<std::string, QVariant>>;

// The main window shown on a company database of the test server, as the program leaves it after its creation
// (tblempresa on the company "EMPRESA", the record, line and finance datasets open, user "u", a scripted prompter,
// fresh installation and program folders), and processed CT-e files for it: written by the CT-e component and
// signed with the test certificate, in the company's CT-e folder.
class ImportacaoCTeTeste : public ::testing::Test {
protected:
    ImportacaoCTeTeste();
    ~ImportacaoCTeTeste() override;

    Tfrmnota& J() { return *janela_; }
    TDataSet& Nota() { return modulo_.DataSet("tblnota"); }
    TDataSet& Itens() { return modulo_.DataSet("tblitensnota"); }

    // <installation>/EMPRESA/CTE/, where the tab looks first.
    std::string PastaCTe() const;

    // The sender's CEP 01310-100 and number "0012" in "São Paulo", the recipient's CEP 04538-132, cargo 15432.10
    // weighing 1250.5 in 12 volumes, service 1500.00 paid by the sender, issued 2023-03-09 10:15:00 in São Paulo
    // and carrying the NF-e of ChaveNFe12345.
    static std::string ChaveNFe12345();
    // "1352300000000" + the last two digits of nCT.
    static std::string ProtocoloDe(int nCT);
    // Writes the CT-e nCT, with those values changed by Ajuste, signed and (with Protocolo) authorized under the
    // protocol ProtocoloDe(nCT), as Pasta + Nome; returns the path. The document's key comes
    // back in Chave when asked for.
    std::string GravarCTe(const std::string& Nome, int nCT, const std::function<void(cte::TCTe&)>& Ajuste = {},
                          bool Protocolo = true, std::string* Chave = nullptr, const std::string& Pasta = "");
    // Empties the company's CT-e folder.
    void LimparPastaCTe();

    // The tab's folder and files shown again (as showing the tab does).
    void MostrarAba();

    // Rows of the company database through the test's own connection.
    void Inserir(const std::string& Tabela, const TColunasImportacao& Colunas);
    std::vector<std::vector<QVariant>> Consultar(const std::string& Sql, const std::vector<QVariant>& Valores = {});
    void Executar(const std::string& Sql);
    int Contar(const std::string& Tabela);
    // A column of the only record Numero.
    QVariant ColunaNota(const std::string& Numero, const std::string& Coluna);
    // Every row of the table in key order, one line each, columns "|"-separated: to compare before and after.
    std::string Conteudo(const std::string& Tabela);
    // The window's record datasets read again.
    void Reler();

    TAplicacaoJanelas aplicacao_;
    // Made before the workstation: both take the test's fresh folder, and the later one empties it.
    cte_teste::ComponenteCTeTeste emissor_;
    TEstacaoTeste estacao_;
    RelogioFixo relogio_;
    TAgendadorFalso agendador_;
    TPrompterRoteiro prompter_;
    TBancoTemporario empresas_;
    TBancoTemporario banco_;
    Tfrmmodule modulo_;
    std::unique_ptr<Tfrmnota> janela_;
};
