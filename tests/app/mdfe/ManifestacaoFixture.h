#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BancoTeste.h"
#include "FakeAuthority.h"
#include "app/JanelasTeste.h"
#include "app/PrompterRoteiro.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/module.h"
#include "app/mdfe/ManifestOperacoes.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "print/FerramentasPdf.h"

// The table of NF-e addressed to the company, made by the data module's own statement in a fresh company
// database, with the window's NF-e component (MG, homologation, the A1 test certificate, requests and replies
// saved) talking to the fake authority over HTTPS, its runner, scripted dialogs and a recording print service.
class Manifestacao : public ::testing::Test {
protected:
    Manifestacao();
    ~Manifestacao() override;

    static constexpr const char* Cnpj = "12.345.678/0001-95";

    // An NF-e key of the company's state, numbered Numero.
    static std::string Chave(int Numero);
    // A row of the table, as the summaries' reload writes it.
    struct TNota {
        std::string Chave, Razao, Emissao;  // Emissao as yyyy-mm-dd
        double Valor = 0;
        std::string Situacao = {};
    };
    void Incluir(const TNota& Nota);
    // One column of the row of that key, read on a second connection.
    std::string Coluna(const std::string& Chave, const std::string& Campo);
    // The table opened as the window shows it, on the row of that key.
    void IrPara(const std::string& Chave);

    // What the window hands over, with the operation chosen and Edit6 as given.
    TMesaManifestacao Mesa(const std::string& Operacao = "Confirmação", const std::string& ChaveAtual = "");
    // The company folder: <installation>/DOCS/EMPRESA/.
    std::string PastaEmpresa() const;
    // Waits for the runner's work and its completion.
    void Esperar() { executor_.AguardarTermino(); }

    TAplicacaoJanelas aplicacao_;
    TEstacaoTeste estacao_;
    TBancoTemporario empresa_, empresas_;
    Tfrmmodule modulo_;
    TPrompterRoteiro prompter_;
    TComServicoGravador impressao_;
    TFakeAuthority autoridade_;
    nfe::TROZuNFe nfe_;
    TExecutorFiscal executor_;
    std::vector<std::string> respostas_;  // the lines added to "Respostas"
    std::vector<int> progresso_;
};
