// The IMPORTAR CTE operations over processed CT-e files signed with the test certificate, against the test
// server: batch loaders, key reload, invoice-line completion, delete all and the blank-date repair.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "AssinadorTeste.h"
#include "CTeIlegivel.h"
#include "FormasUTF16.h"
#include "ImportacaoCTeFixture.h"
#include "XmlTeste.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/importacao/ImportacaoCTe.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/pcteCTe.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

using namespace cte;

namespace {

class ImportacaoLote : public ImportacaoCTeTeste {
protected:
    // The CT-e 101, 102 and 103 as 001-cte.xml to 003-cte.xml; their keys in chaves_.
    void TresArquivos() {
        chaves_.resize(3);
        for (int i = 0; i < 3; ++i)
            GravarCTe("00" + std::to_string(i + 1) + "-cte.xml", 101 + i, {}, true, &chaves_[i]);
        MostrarAba();
    }

    std::vector<std::string> Lista() const {
        std::vector<std::string> itens;
        for (int i = 0; i < janela_->ListBox1->count(); ++i)
            itens.push_back(janela_->ListBox1->item(i)->text().toStdString());
        return itens;
    }

    // The rows a query returns, one line each, columns "|"-separated.
    std::string Listagem(const std::string& Sql) {
        std::string texto;
        for (const auto& l : Consultar(Sql)) {
            for (const QVariant& v : l) texto += (v.isNull() ? std::string("NULL") : v.toString().toStdString()) + "|";
            texto += "\n";
        }
        return texto;
    }

    // The invoice lines of a record without their own number (ITEM, the first column).
    std::vector<std::vector<QVariant>> Linhas(const std::string& Numero) {
        auto linhas = Consultar("SELECT * FROM `itensnota` WHERE `NumNota` = ? ORDER BY `ITEM`",
                                {QString::fromStdString(Numero)});
        for (auto& l : linhas) l.erase(l.begin());
        return linhas;
    }

    std::string Texto(const std::string& Numero, const std::string& Coluna) {
        return ColunaNota(Numero, Coluna).toString().toStdString();
    }

    // CT-e 1 of the series, saved and not sent, dated as the test files: freight 45,50 with an NF-e line of its own.
    void UmDaSerie(const std::string& Serie) {
        Inserir("notassai", {{"NotaFiscal", "1"},
                             {"Serie", QString::fromStdString(Serie)},
                             {"Saida", "X"},
                             {"OP4", "57"},
                             {"DataEmissao", QDate(2023, 3, 9)},
                             {"ValorTotalNOTA", 45.5},
                             {"ValorTotalProdutos", 45.5}});
        Inserir("itensnota", {{"NumNota", "1"},
                              {"Cor", "31230311444777000161550010000098761000000091"},
                              {"ValorUnit", 45.5},
                              {"Qte", 1.0},
                              {"QteComprada", "1"},
                              {"QteVendida", "1"}});
        Reler();
    }
    // The key (INDEX) of the record of that number.
    std::string Registro(const std::string& Numero) { return Texto(Numero, "INDEX"); }

    // The line of the load's list for a file it could not load.
    static std::string NaoCarregado(const std::string& Arquivo, const std::string& Motivo) {
        return "Arquivo " + Arquivo + " não foi carregado: " + Motivo;
    }
    // The message at the end of a batch of one file that could not be loaded.
    void EsperarArquivoNaoCarregado(const std::string& Botao) {
        prompter_.EsperarErro(Botao + ": o arquivo não foi carregado. O motivo está na lista.");
    }

    std::vector<std::string> chaves_;
};

// Values typed on the CT-e shown, then a loader or a repair that reads CT-e files into the records: each asks first
// about the CT-e window; "Não importar" reads nothing and keeps the typing. "Descartar e importar" drops it before
// the batch writes.
TEST_F(ImportacaoLote, PerguntaPeloDigitadoAntesDeLer) {
    NovoRegistro("50", {}, {{}});
    TresArquivos();
    const std::string antes = Conteudo("notassai") + Conteudo("itensnota");
    const auto perguntar = [&](const std::string& Botao, size_t Resposta) {
        prompter_.EsperarEscolha(
            "Há valores digitados e não gravados em:\n\n- CT-e em edição (aba CTES)\n\nO que deseja "
            "fazer antes de importar por \"" +
                Botao + "\"?",
            {"Gravar e importar", "Descartar e importar", "Não importar"}, Resposta);
    };
    const std::pair<const char*, QPushButton * Tfrmnota::*> botoes[] = {
        {"Carregar CTE em lote", &Tfrmnota::BitBtn64}, {"Carregar sem consulta", &Tfrmnota::BitBtn67},
        {"Carregar um CTE", &Tfrmnota::BitBtn51},      {"Carregar CT-eletronico", &Tfrmnota::BitBtn42},
        {"Recarregar as chaves", &Tfrmnota::BitBtn54}, {"Nfs por CTE", &Tfrmnota::BitBtn13},
    };
    Digitar(J().EditRazaoSocial, "Digitado Antes");
    for (const auto& [titulo, botao] : botoes) {
        SCOPED_TRACE(titulo);
        perguntar(titulo, 2);
        ClicarComMouse(J().*botao);
        EXPECT_EQ(Conteudo("notassai") + Conteudo("itensnota"), antes);
        EXPECT_EQ(J().EditRazaoSocial->text().toStdString(), "Digitado Antes");
    }
    perguntar("Carregar CTE em lote", 1);
    ClicarComMouse(J().BitBtn64);
    EXPECT_EQ(Texto("50", "RazaoSocial"), "Ação Cliente Ltda");
    EXPECT_EQ(Contar("notassai"), 4);
}

// The records the batch writes; a second run over the same files (a batch cut short, run again) adds no line a
// record holds already: each keeps its one line and its totals, and the list says how many NF-e were there. A file
// of the same CT-e carrying another NF-e adds that NF-e's line.
TEST_F(ImportacaoLote, ComConsultaGravaESegundaCargaNaoRepeteLinhas) {
    TresArquivos();
    J().BitBtn64Click();
    ASSERT_EQ(Contar("notassai"), 3);
    EXPECT_EQ(Lista(), (std::vector<std::string>{"101", "102", "103"}));
    EXPECT_EQ(J().Gauge1->value(), 100);
    for (int i = 0; i < 3; ++i) {
        const std::string numero = std::to_string(101 + i);
        SCOPED_TRACE(numero);
        EXPECT_EQ(Texto(numero, "Enviada"), "1");
        EXPECT_EQ(Texto(numero, "Chave_acesso"), chaves_[i]);
        EXPECT_EQ(Texto(numero, "Protocolo"), ProtocoloDe(101 + i));
        EXPECT_EQ(Texto(numero, "tpamb"), "1");  // the authorization's environment, production
        EXPECT_EQ(Texto(numero, "NaturezaOp"), "SERVICO DE TRANSPORTE");
        EXPECT_EQ(Texto(numero, "OP4"), "57");
        EXPECT_EQ(Texto(numero, "Saida"), "X");
        EXPECT_EQ(ColunaNota(numero, "DataEmissao").toDate(), QDate(2023, 3, 9));
        EXPECT_EQ(Linhas(numero).size(), 1u);
    }
    const std::string depoisDaPrimeira = Listagem(
        "SELECT `NotaFiscal`, `ValorTotalNOTA`, `ValorTotalProdutos`, `VL_NT` FROM `notassai` ORDER BY `NotaFiscal`");

    J().BitBtn64Click();
    EXPECT_EQ(Contar("notassai"), 3);
    EXPECT_EQ(Lista(), (std::vector<std::string>{"101", "102", "103",
                                                 "3 NF-e já estavam nos seus CT-e e não foram incluídas de novo"}));
    for (int i = 0; i < 3; ++i) {
        const std::string numero = std::to_string(101 + i);
        SCOPED_TRACE(numero);
        EXPECT_EQ(Linhas(numero).size(), 1u);
    }
    EXPECT_EQ(Listagem("SELECT `NotaFiscal`, `ValorTotalNOTA`, `ValorTotalProdutos`, `VL_NT` FROM `notassai` ORDER BY "
                       "`NotaFiscal`"),
              depoisDaPrimeira);
    EXPECT_NE(ColunaNota("101", "ValorTotalNOTA").toDouble(), 0);

    LimparPastaCTe();
    const std::string inicio = "3123031144477700016155001000067890100000009";
    int digito = 0;
    DigitoChaveAcesso(digito, inicio);
    GravarCTe("001-cte.xml", 101,
              [&](TCTe& c) { c.infCTeNorm.infDoc.infNFe.Items(0).chave = inicio + std::to_string(digito); });
    MostrarAba();
    J().BitBtn64Click();
    EXPECT_EQ(Lista(), std::vector<std::string>{"101"});
    const auto linhas = Consultar("SELECT `Cor` FROM `itensnota` WHERE `NumNota` = '101' ORDER BY `ITEM`");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0][0].toString().toStdString(), ChaveNFe12345());
    EXPECT_EQ(linhas[1][0].toString().toStdString(), inicio + std::to_string(digito));
}

// Each file makes a new record; a second load of the same documents is refused, file by file, by the key that keeps
// the numbers of the company's own CT-e unique, and leaves nothing of itself: the list names each file.
TEST_F(ImportacaoLote, SemConsultaSempreUmRegistroNovo) {
    ASSERT_TRUE(AtualizarNumeracao(J().Modulo().zconection_talvi).empty());  // as the program's start does
    TresArquivos();
    J().BitBtn67Click();
    EXPECT_EQ(Contar("notassai"), 3);
    prompter_.EsperarErro("Carregar sem consulta: nenhum dos 3 arquivos foi carregado. O motivo está na lista.");
    J().BitBtn67Click();
    EXPECT_EQ(Contar("notassai"), 3);
    EXPECT_EQ(Contar("itensnota"), 3);
    const std::vector<std::string> lista = Lista();
    ASSERT_EQ(lista.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lista[i].rfind(NaoCarregado("00" + std::to_string(i + 1) + "-cte.xml", ""), 0), 0u) << lista[i];
}

// The re-save after a batch touches the records the batch wrote, and no other: an authorized record with its
// finance movement and instalments reads back as it was, though the workstation writes finance entries on a save.
TEST_F(ImportacaoLote, RegravacaoSoDosRegistrosDoLote) {
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    Inserir("notassai", {{"NotaFiscal", "50"},
                         {"Saida", "X"},
                         {"Enviada", 1},
                         {"Chave_acesso", "31300912345678000195570010000000501000000500"},
                         {"DataEmissao", QDate(2030, 9, 30)},
                         {"ValorTotalNOTA", 350.0},
                         {"ValorTotalProdutos", 999.0},
                         {"ALIQICMS", "12"},
                         {"movimento", 9.0},
                         {"CondicaoPag", "A PRAZO"}});
    Inserir("itensnota", {{"NumNota", "50"}, {"Cor", "x"}, {"ValorUnit", 350.0}, {"Qte", 1.0}});
    Inserir("lancbanco", {{"Movimento", 9.0}, {"NotaFiscal", 50.0}, {"VALOR", 350.0}, {"Nome", "Cliente Ação"}});
    Inserir("lancpag", {{"Numnota", 9.0}, {"Valor", 175.0}, {"DataVencimento", QDate(2030, 10, 30)}});
    Inserir("lancpag", {{"Numnota", 9.0}, {"Valor", 175.0}, {"DataVencimento", QDate(2030, 11, 30)}});
    const auto autorizado = [&] {
        return Listagem("SELECT * FROM `notassai` WHERE `NotaFiscal` = '50'") +
               Listagem("SELECT * FROM `itensnota` WHERE `NumNota` = '50'") +
               Listagem("SELECT * FROM `lancbanco` WHERE `Movimento` = 9") +
               Listagem("SELECT * FROM `lancpag` WHERE `Numnota` = 9 ORDER BY `Documento`");
    };
    const std::string antes = autorizado();
    Reler();

    TresArquivos();
    J().BitBtn64Click();
    EXPECT_EQ(Contar("notassai"), 4);
    EXPECT_EQ(autorizado(), antes);
    std::vector<std::string> gravados;
    for (const std::string& linha : LinhasLog())
        if (linha.rfind("CTE Gravado ", 0) == 0) gravados.push_back(linha.substr(0, linha.find(" User")));
    EXPECT_EQ(gravados, (std::vector<std::string>{"CTE Gravado 101", "CTE Gravado 102", "CTE Gravado 103"}));
    EXPECT_EQ(Texto("101", "movimento").empty(), false);  // the save wrote the imported record's finance
}

// What an authorized CT-e carries is stored as it carries it: a batch of three files whose second has a sender street
// longer than 60 characters (the CT-e allows 255) and whose third a weight whose whole part no weight column holds.
// Each batch loader loads all three, the street whole, the weight left empty and named in the list, and re-saves every
// record it loaded; "Carregar CT-eletronico" takes the street whole too.
TEST_F(ImportacaoLote, RuaLongaEPesoGrandeCarregadosERegravados) {
    const std::string rua =
        "Avenida Presidente Juscelino Kubitschek de Oliveira, Quadra 12, Conjunto Habitacional São José da Ação, "
        "Galpão 4";
    GravarCTe("001-cte.xml", 101);
    GravarCTe("002-cte.xml", 102, [&](TCTe& c) { c.rem.enderReme.xLgr = rua; });
    GravarCTe("003-cte.xml", 103, [](TCTe& c) { c.infCTeNorm.infCarga.infQ.Items(0).qCarga = 12345678901.5; });
    MostrarAba();
    const std::string peso = "CT-e 103: 12345678901,5 não cabe em ";
    const std::vector<std::string> lista = {
        "101",
        "102",
        "103",
        peso + "\"PesoBruto\", que aceita 10 caracteres: ficou vazio",
        peso + "\"PesoLiq\", que aceita 10 caracteres: ficou vazio",
        peso + "a coluna \"Peso B\" da NF-e, que aceita 10 caracteres: ficou vazio",
        peso + "a coluna \"Peso Liq\" da NF-e, que aceita 10 caracteres: ficou vazio",
    };
    const std::pair<const char*, QPushButton * Tfrmnota::*> lotes[] = {{"Carregar CTE em lote", &Tfrmnota::BitBtn64},
                                                                       {"Carregar sem consulta", &Tfrmnota::BitBtn67}};
    for (const auto& [titulo, botao] : lotes) {
        SCOPED_TRACE(titulo);
        Executar("DELETE FROM `itensnota`");
        Executar("DELETE FROM `notassai`");
        Reler();
        const size_t linhasLog = LinhasLog().size();
        ClicarComMouse(J().*botao);
        ASSERT_EQ(Contar("notassai"), 3);
        EXPECT_EQ(Contar("itensnota"), 3);
        EXPECT_EQ(Lista(), lista);
        EXPECT_EQ(Texto("102", "Endereco"), rua);
        EXPECT_EQ(Texto("102", "Protocolo"), ProtocoloDe(102));
        EXPECT_EQ(Texto("103", "PesoBruto"), "");
        EXPECT_EQ(Texto("103", "PesoLiquido"), "");
        EXPECT_EQ(Texto("103", "Protocolo"), ProtocoloDe(103));
        EXPECT_EQ(Listagem("SELECT `QteComprada`, `QteVendida` FROM `itensnota` WHERE `NumNota` = '103'"), "||\n");
        std::vector<std::string> gravados;
        const std::vector<std::string> log = LinhasLog();
        for (size_t i = linhasLog; i < log.size(); ++i)
            if (log[i].rfind("CTE Gravado ", 0) == 0) gravados.push_back(log[i].substr(0, log[i].find(" User")));
        EXPECT_EQ(gravados, (std::vector<std::string>{"CTE Gravado 101", "CTE Gravado 102", "CTE Gravado 103"}));
    }
    J().PageControl->setCurrentIndex(3);
    J().resize(1366, 768);
    GravarImagem(&J(), "importar-cte-rua-longa-peso-grande");

    Executar("DELETE FROM `itensnota`");
    Executar("DELETE FROM `notassai`");
    Inserir("notassai", {{"NotaFiscal", "102"}, {"Serie", "1"}, {"Saida", "X"}});
    Reler();
    prompter_.EsperarArquivo("Selecione o CT-e", PastaCTe() + "002-cte.xml");
    ClicarComMouse(J().BitBtn42);
    EXPECT_EQ(Texto("102", "Endereco"), rua);
    EXPECT_EQ(Texto("102", "Protocolo"), ProtocoloDe(102));
}

// The settings the re-save reads are read for each batch: a change made between two batches counts in the second, on
// records of documents not sent (an authorized one keeps what it was authorized with).
TEST_F(ImportacaoLote, AjustesMudadosEntreDoisLotes) {
    TIniEstacao nota(TArquivoEstacao::Nota);
    nota.Gravar(chave::TIPONOTA, "SIMPLES");
    nota.Gravar(chave::DADOSSIMPLES, "Primeiro lote");
    for (int i = 0; i < 3; ++i) GravarCTe("00" + std::to_string(i + 1) + "-cte.xml", 101 + i, {}, false);
    MostrarAba();
    J().BitBtn64Click();
    EXPECT_EQ(Texto("101", "OPCIONAL").rfind("Primeiro lote", 0), 0u) << Texto("101", "OPCIONAL");

    nota.Gravar(chave::DADOSSIMPLES, "Segundo lote");
    TIniEstacao(TArquivoEstacao::Tipo).Gravar(chave::FINANCEIRO, "NF");
    Executar("UPDATE `notassai` SET `CondicaoPag` = 'A VISTA'");  // a record with finance to write
    Reler();
    J().BitBtn64Click();
    for (const char* numero : {"101", "102", "103"}) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(Texto(numero, "OPCIONAL").rfind("Segundo lote", 0), 0u) << Texto(numero, "OPCIONAL");
        EXPECT_FALSE(ColunaNota(numero, "movimento").isNull());
    }
}

// A document that cannot be loaded is listed naming its file, and nothing of it remains; the records of the others
// stay, and the clerk is told at the end.
TEST_F(ImportacaoLote, ArquivoSemNFeListadoNomeandoO) {
    GravarCTe("001-cte.xml", 101);
    GravarCTe("002-cte.xml", 102);
    GravarCTe("003-cte.xml", 103, [](TCTe& c) { c.infCTeNorm.infDoc.infNFe.Clear(); });
    MostrarAba();
    prompter_.EsperarErro(
        "Carregar CTE em lote: 1 dos 3 arquivos não foi carregado; os outros foram. O motivo está na lista.");
    J().BitBtn64->click();
    EXPECT_EQ(Contar("notassai"), 2);
    EXPECT_EQ(Contar("itensnota"), 2);
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `notassai` WHERE `NotaFiscal` = '103'")[0][0].toInt(), 0);
    EXPECT_EQ(Lista(), (std::vector<std::string>{
                           "101", "102", NaoCarregado("003-cte.xml", "O CT-e 103 não traz NF-e (infDoc/infNFe).")}));
    EXPECT_EQ(Nota().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Itens().State(), TDataSetState::dsBrowse);
}

// Files that are no CT-e, or that lack what the record needs, are listed the same way, each naming its file.
TEST_F(ImportacaoLote, FalhasDeArquivo) {
    struct Caso {
        const char* arquivo;
        std::function<void(const std::string&)> gravar;
        const char* erro;
    };
    const Caso casos[] = {
        {"001-cte.xml", [this](const std::string& a) { GravarArquivoAtomico(PastaCTe() + a, "<nota>Ação</nota>"); },
         "Nenhum CT-e encontrado no arquivo."},
        {"002-cte.xml",
         [this](const std::string& a) { GravarCTe(a, 102, [](TCTe& c) { c.infCTeNorm.infCarga.infQ.Clear(); }); },
         "O CT-e 102 não traz o grupo de quantidade infQ nº 1 (traz 0)."},
        {"003-cte.xml",
         [this](const std::string& a) { GravarCTe(a, 103, [](TCTe& c) { c.rem.enderReme.nro = "S/N"; }); },
         "'S/N' não é um número inteiro válido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        LimparPastaCTe();
        c.gravar(c.arquivo);
        MostrarAba();
        EsperarArquivoNaoCarregado("Carregar sem consulta");
        J().BitBtn67->click();
        EXPECT_EQ(Lista(), std::vector<std::string>{NaoCarregado(c.arquivo, c.erro)});
        EXPECT_EQ(Contar("notassai"), 0);
        EXPECT_EQ(Contar("itensnota"), 0);
    }
}

// A processed CT-e whose signature was taken out and issuer renamed still carries the authority's protocol: the
// import refuses it, saying so, and stores nothing. The same CT-e bare, without the protocol, claims nothing and is
// imported.
TEST_F(ImportacaoLote, ProcessadoSemAssinaturaRecusado) {
    const std::string caminho = GravarCTe("001-cte.xml", 101);
    const std::string forjado = SemAssinaturaComOutroEmitente(LerArquivoBytes(caminho));
    GravarArquivoAtomico(caminho, forjado);
    MostrarAba();
    EsperarArquivoNaoCarregado("Carregar sem consulta");
    J().BitBtn67->click();
    EXPECT_EQ(Lista(), std::vector<std::string>{NaoCarregado(
                           "001-cte.xml", "Falha na validação da assinatura do Conhecimento: 101 " +
                                              std::string(DocumentoNaoAssinado) + ProcessadoSemAssinatura)});
    EXPECT_EQ(Contar("notassai"), 0);
    EXPECT_EQ(Contar("itensnota"), 0);

    GravarArquivoAtomico(caminho, ElementoComNamespace(forjado, "CTe"));
    MostrarAba();
    J().BitBtn67->click();
    EXPECT_EQ(Contar("notassai"), 1);
    EXPECT_EQ(Texto("101", "Protocolo"), "");
}

// A processed CT-e whose issuer was renamed after the authorization and signed again with another key carries a
// valid signature, but not the digest its protocol authorized: the import refuses it, naming both digests, and
// stores nothing. The authorized file is imported with its protocol.
TEST_F(ImportacaoLote, ProcessadoDeOutroTextoRecusado) {
    std::string chave;
    const std::string caminho = GravarCTe("001-cte.xml", 101, {}, true, &chave);
    const std::string autorizado = LerArquivoBytes(caminho);
    const std::string forjado = AssinadoDeNovoComOutroEmitente(autorizado, "CTe", "infCte");
    GravarArquivoAtomico(caminho, forjado);
    MostrarAba();
    EsperarArquivoNaoCarregado("Carregar sem consulta");
    J().BitBtn67->click();
    EXPECT_EQ(Lista(),
              std::vector<std::string>{NaoCarregado("001-cte.xml", RecusaDeOutroTexto(autorizado, forjado, chave))});
    EXPECT_EQ(Contar("notassai"), 0);
    EXPECT_EQ(Contar("itensnota"), 0);

    GravarArquivoAtomico(caminho, autorizado);
    MostrarAba();
    J().BitBtn67->click();
    EXPECT_EQ(Contar("notassai"), 1);
    EXPECT_EQ(Texto("101", "Protocolo"), ProtocoloDe(101));
}

// A file of several CT-e: the import takes its first one and reads no other, so a second one that could not be
// read stops nothing.
TEST_F(ImportacaoLote, SoOPrimeiroCTeDoArquivoLido) {
    std::string chave;
    const std::string caminho = GravarCTe("001-cte.xml", 101, {}, true, &chave);
    GravarArquivoAtomico(caminho, ComCTeIlegivelDepois(LerArquivoBytes(caminho)));
    MostrarAba();
    J().BitBtn64Click();
    ASSERT_EQ(Contar("notassai"), 1);
    EXPECT_EQ(Texto("101", "Chave_acesso"), chave);
    EXPECT_EQ(Texto("101", "Protocolo"), ProtocoloDe(101));
    EXPECT_EQ(Linhas("101").size(), 1u);
}

// A CT-e file in UTF-16, in any form, is refused by the import naming the file, before anything converts it, and
// nothing is stored.
TEST_F(ImportacaoLote, ArquivoEmUTF16Recusado) {
    const std::string caminho = GravarCTe("001-cte.xml", 101);
    const std::string xml = RetirarDeclaracaoXML(LerArquivoBytes(caminho));
    for (const auto& [forma, bytes] : FormasUTF16(xml)) {
        SCOPED_TRACE(forma);
        GravarArquivoAtomico(caminho, bytes);
        MostrarAba();
        EsperarArquivoNaoCarregado("Carregar sem consulta");
        J().BitBtn67->click();
        EXPECT_EQ(Lista(), std::vector<std::string>{NaoCarregado(
                               "001-cte.xml", caminho + ": o documento está em UTF-16, e os leiautes exigem UTF-8")});
        EXPECT_EQ(Contar("notassai"), 0);
    }
}

// A processed file whose protocol comes with blanks and line breaks around it, or with a no-break space, as a file
// edited by hand may carry it: the batch and "Carregar CT-eletronico" store the protocol as read, beside the key.
TEST_F(ImportacaoLote, ProtocoloComBrancosEmVoltaGravadoComoLido) {
    const std::pair<const char*, std::string> protocolos[] = {
        {"blanks and line breaks around", "\n    " + ProtocoloDe(101) + " \r\n  "},
        {"a no-break space after", ProtocoloDe(101) + "\u00a0"},
    };
    const std::pair<const char*, QPushButton * Tfrmnota::*> carregadores[] = {
        {"Carregar CTE em lote", &Tfrmnota::BitBtn64}, {"Carregar CT-eletronico", &Tfrmnota::BitBtn42}};
    for (const auto& [nome, botao] : carregadores)
        for (const auto& [caso, protocolo] : protocolos) {
            SCOPED_TRACE(std::string(nome) + ", " + caso);
            Executar("DELETE FROM `itensnota`");
            Executar("DELETE FROM `notassai`");
            Reler();
            LimparPastaCTe();
            std::string chave;
            const std::string caminho = GravarCTe("001-cte.xml", 101, {}, true, &chave);
            const std::string nProt = "<nProt>" + ProtocoloDe(101) + "</nProt>";
            const std::string xml = LerArquivoBytes(caminho);
            ASSERT_NE(xml.find(nProt), std::string::npos);
            GravarArquivoAtomico(caminho, StringReplace(xml, nProt, "<nProt>" + protocolo + "</nProt>"));
            MostrarAba();
            if (botao == &Tfrmnota::BitBtn42) prompter_.EsperarArquivo("Selecione o CT-e", caminho);
            ClicarComMouse(J().*botao);
            EXPECT_EQ(BytesNota("101", "Protocolo"), ProtocoloDe(101));
            EXPECT_EQ(BytesNota("101", "Chave_acesso"), chave);
            EXPECT_EQ(Texto("101", "Enviada"), "1");
        }
}

// Without the authorization protocol the record is imported but not marked as sent, and gets no key.
// An authorized file goes into a stored record only when it is that record's own: "Carregar CTE em lote" lists the file
// of CT-e 101 whose record holds another key, naming both, writes nothing of it and loads the others;
// "Carregar CT-eletronico" refuses it over the record shown, CT-e 101 or another one (whose number it would change to
// the one CT-e 101 holds).
TEST_F(ImportacaoLote, ArquivoDeOutraChaveNaoEntraNoRegistro) {
    const std::string guardada = "35230312345678000195570010000001011000001010";
    Inserir(
        "notassai",
        {{"NotaFiscal", "101"}, {"Serie", "1"}, {"Saida", "X"}, {"Chave_acesso", QString::fromStdString(guardada)}});
    TresArquivos();
    Reler();
    const std::string antes = Listagem("SELECT * FROM `notassai` WHERE `NotaFiscal` = '101'");
    const std::string recusa = "O arquivo escolhido é o CT-e 101 de chave " + chaves_[0] +
                               ", e o CT-e 101 desta janela guarda a chave " + guardada +
                               ". Nada foi gravado no CT-e 101.";
    prompter_.EsperarErro(
        "Carregar CTE em lote: 1 dos 3 arquivos não foi carregado; os outros foram. O motivo está na "
        "lista.");
    ClicarComMouse(J().BitBtn64);
    EXPECT_EQ(Lista(), (std::vector<std::string>{NaoCarregado("001-cte.xml", recusa), "102", "103"}));
    EXPECT_EQ(Listagem("SELECT * FROM `notassai` WHERE `NotaFiscal` = '101'"), antes);
    EXPECT_EQ(Texto("102", "Chave_acesso"), chaves_[1]);

    for (const char* numero : {"101", "102"}) {
        SCOPED_TRACE(numero);
        ASSERT_TRUE(Nota().Locate("NotaFiscal", {QString(numero)}));
        const std::string registro =
            Listagem("SELECT * FROM `notassai` WHERE `NotaFiscal` = '" + std::string(numero) + "'");
        prompter_.EsperarArquivo("Selecione o CT-e", PastaCTe() + "001-cte.xml");
        // Over another record shown, the file would give it the number CT-e 101 holds.
        prompter_.EsperarErroIniciado("Carregar CT-eletronico: Arquivo " + PastaCTe() + "001-cte.xml" +
                                      (numero == std::string("101")
                                           ? ": O arquivo escolhido é o CT-e 101"
                                           : " não foi carregado: o número 101 já é do CT-e 101 da série 1"));
        ClicarComMouse(J().BitBtn42);
        EXPECT_EQ(Listagem("SELECT * FROM `notassai` WHERE `NotaFiscal` = '" + std::string(numero) + "'"), registro);
    }
}

// A file without the authority's authorization (no protCTe) never writes into a record the server holds authorized
// or being sent: "Carregar CTE em lote" lists it naming the record and loads the other file, "Carregar CT-eletronico"
// refuses it over the record shown, and "Nfs por CTE" lists it; the record and its line stay as they were. Over an
// unsent record with no mark, each writes it.
TEST_F(ImportacaoLote, ArquivoSemAutorizacaoNaoEntraNoAutorizadoNemNoEmEnvio) {
    const std::string protocolo = "135230000000999";
    const std::string autorizado = "O CT-e 101 foi autorizado pela SEFAZ (protocolo " + protocolo + "), e ";
    const std::string emEnvio = "O CT-e 101 está sendo enviado à SEFAZ por esta estação desde ";
    struct Caso {
        const char* Nome;
        TColunas Colunas;
        bool Marcado;
        std::string Recusa;  // the start of the refusal; empty: the file is written
    };
    const Caso casos[] = {
        {"autorizado",
         {{"Enviada", 1},
          {"Chave_acesso", "31230312345678000195570010000001011000001010"},
          {"Protocolo", QString::fromStdString(protocolo)}},
         false,
         autorizado},
        {"em envio", {}, true, emEnvio},
        {"não enviado", {}, false, ""},
    };
    GravarCTe("001-cte.xml", 101, {}, false);
    GravarCTe("002-cte.xml", 102, {}, false);
    MostrarAba();
    const auto preparar = [&](const Caso& c) {
        for (const char* tabela : {"envio_cte", "itensnota", "notassai"})
            Executar(std::string("DELETE FROM ") + tabela);
        TColunas colunas = {{"NotaFiscal", "101"},
                            {"Serie", "1"},
                            {"Saida", "X"},
                            {"RazaoSocial", "Cliente Autorizado Ltda"},
                            {"ValorTotalNOTA", 999.0}};
        colunas.insert(colunas.end(), c.Colunas.begin(), c.Colunas.end());
        Inserir("notassai", colunas);
        Inserir("itensnota", {{"NumNota", "101"}, {"Cor", "x"}});
        if (c.Marcado)
            MarcarEnvioCTe(J().Modulo().zconection_talvi,
                           Consultar("SELECT `INDEX` FROM `notassai` WHERE `NotaFiscal` = '101'")[0][0],
                           "31230312345678000195570010000001011000001010", taHomologacao, EstacaoAtual(J().usuario));
        Reler();
        return Listagem("SELECT * FROM `notassai` WHERE `NotaFiscal` = '101'") + Listagem("SELECT * FROM `itensnota`");
    };
    const auto gravado = [&] { return Texto("101", "RazaoSocial") == "Remetente Ação Ltda"; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const bool recusado = !c.Recusa.empty();
        {
            SCOPED_TRACE("Carregar CTE em lote");
            const std::string antes = preparar(c);
            if (recusado)
                prompter_.EsperarErro(
                    "Carregar CTE em lote: 1 dos 2 arquivos não foi carregado; os outros foram. O motivo está na "
                    "lista.");
            ClicarComMouse(J().BitBtn64);
            const std::vector<std::string> lista = Lista();
            ASSERT_EQ(lista.size(), 2u);
            EXPECT_EQ(lista[1], "102");
            EXPECT_EQ(Contar("notassai"), 2);
            if (recusado) {
                EXPECT_TRUE(lista[0].starts_with(NaoCarregado("001-cte.xml", c.Recusa))) << lista[0];
                EXPECT_EQ(Listagem("SELECT * FROM `notassai` WHERE `NotaFiscal` = '101'") +
                              Listagem("SELECT * FROM `itensnota` WHERE `NumNota` = '101'"),
                          antes);
            } else {
                EXPECT_EQ(lista[0], "101");
                EXPECT_TRUE(gravado());
            }
            if (c.Marcado) {
                EXPECT_TRUE(lista[0].find("nada foi mudado. Clique em GERAR CTE") != std::string::npos) << lista[0];
            } else if (recusado) {
                EXPECT_EQ(lista[0], NaoCarregado("001-cte.xml", autorizado) +
                                        "o que o arquivo, que não traz a autorização da SEFAZ, mudaria nele "
                                        "(remetente, valores e notas fiscais) faz parte do documento autorizado: nada "
                                        "foi mudado. Um CT-e autorizado se corrige por carta de correção (CARTA COR.), "
                                        "no que ela pode corrigir, ou por um novo CT-e.");
            }
        }
        {
            SCOPED_TRACE("Carregar CT-eletronico");
            const std::string antes = preparar(c);
            ASSERT_TRUE(Nota().Locate("NotaFiscal", {QString("101")}));
            prompter_.EsperarArquivo("Selecione o CT-e", PastaCTe() + "001-cte.xml");
            if (recusado)
                prompter_.EsperarErroIniciado("Carregar CT-eletronico: Arquivo " + PastaCTe() +
                                              "001-cte.xml: " + c.Recusa);
            ClicarComMouse(J().BitBtn42);
            if (recusado)
                EXPECT_EQ(Listagem("SELECT * FROM `notassai` WHERE `NotaFiscal` = '101'") +
                              Listagem("SELECT * FROM `itensnota`"),
                          antes);
            else
                EXPECT_TRUE(gravado());
        }
        {
            SCOPED_TRACE("Nfs por CTE");
            const std::string antes = preparar(c);
            if (recusado)
                prompter_.EsperarErro(
                    "Nfs por CTE: 1 dos 2 arquivos não foi carregado; os outros foram. O motivo está "
                    "na lista.");
            else
                prompter_.EsperarMensagem("concluido");
            ClicarComMouse(J().BitBtn13);
            const auto linha = Consultar("SELECT `Descprod` FROM `itensnota` WHERE `NumNota` = '101'");
            ASSERT_EQ(linha.size(), 1u);
            if (recusado) {
                const std::vector<std::string> lista = Lista();
                ASSERT_EQ(lista.size(), 1u);
                EXPECT_TRUE(lista[0].starts_with(NaoCarregado("001-cte.xml", c.Recusa))) << lista[0];
                if (!c.Marcado)
                    EXPECT_EQ(lista[0], NaoCarregado("001-cte.xml", autorizado) +
                                            "as notas fiscais que ele transporta, que o arquivo completaria, fazem "
                                            "parte do documento autorizado: nada foi mudado. Um CT-e autorizado se "
                                            "corrige por carta de correção (CARTA COR.), no que ela pode corrigir, ou "
                                            "por um novo CT-e.");
                EXPECT_EQ(Listagem("SELECT * FROM `notassai` WHERE `NotaFiscal` = '101'") +
                              Listagem("SELECT * FROM `itensnota`"),
                          antes);
            } else {
                EXPECT_EQ(linha[0][0].toString().toStdString(), "Destinatário da Silva");
            }
        }
    }
}

// The re-save after a batch is checked as any save: the record of an authorized file keeps the total it was authorized
// with (1500,00), though a line an older run left under its number (45,50) counts in the number's totals; through each
// batch loader.
TEST_F(ImportacaoLote, RegravacaoNaoMudaOAutorizado) {
    GravarCTe("001-cte.xml", 101);
    MostrarAba();
    const std::pair<const char*, QPushButton * Tfrmnota::*> lotes[] = {{"Carregar CTE em lote", &Tfrmnota::BitBtn64},
                                                                       {"Carregar sem consulta", &Tfrmnota::BitBtn67}};
    for (const auto& [titulo, botao] : lotes) {
        SCOPED_TRACE(titulo);
        Executar("DELETE FROM `itensnota`");
        Executar("DELETE FROM `notassai`");
        Inserir("itensnota", {{"NumNota", "101"}, {"Cor", "x"}, {"ValorUnit", 45.5}, {"Qte", 1.0}});
        Reler();
        ClicarComMouse(J().*botao);
        EXPECT_EQ(Lista(), std::vector<std::string>{"101"});
        const auto total = Consultar(
            "SELECT `ValorTotalNOTA`, `Enviada` FROM `notassai` WHERE `NotaFiscal` = '101' AND `Serie` = '1'");
        ASSERT_EQ(total.size(), 1u);
        EXPECT_DOUBLE_EQ(total[0][0].toDouble(), 1500.0);
        EXPECT_EQ(total[0][1].toInt(), 1);
    }
}

// A number belongs to one record (its NF-e lines hang on it): over CT-e 1 of series 1, saved, being sent or
// authorized, no loader takes the authorized file of CT-e 1 of series 2. The batches and the completion list it naming
// the record that holds the number, the one-file loaders refuse it the same way (over another record shown), and
// nothing of it is stored.
TEST_F(ImportacaoLote, NumeroDeOutraSerieNaoCarregado) {
    UmDaSerie("1");
    Inserir("notassai", {{"NotaFiscal", "7"}, {"Serie", "1"}, {"Saida", "X"}, {"OP4", "57"}});
    const std::string registro = Registro("1");
    const std::string caminho = GravarCTe("002-cte.xml", 1, [](TCTe& c) { c.ide.serie = 2; });
    MostrarAba();
    const std::string motivo =
        "o número 1 já é do CT-e 1 da série 1 (registro " + registro + "); cada número guarda um só CT-e.";
    const std::string guardada = "31230312345678000195570010000000011000000014";
    const std::pair<const char*, std::function<void()>> estados[] = {
        {"saved", [] {}},
        {"being sent",
         [&] {
             EmTransacao(banco_.Conexao(), [&] {
                 MarcarEnvioCTe(banco_.Conexao(), std::stoi(registro), guardada, taHomologacao, "outra estação");
             });
         }},
        {"authorized",
         [&] {
             Executar("DELETE FROM `envio_cte`");
             Executar("UPDATE `notassai` SET `Enviada` = 1, `Chave_acesso` = '" + guardada +
                      "', `Protocolo` = '135230000000099' WHERE `NotaFiscal` = '1'");
         }},
    };
    const std::pair<const char*, QPushButton * Tfrmnota::*> lotes[] = {{"Carregar CTE em lote", &Tfrmnota::BitBtn64},
                                                                       {"Carregar sem consulta", &Tfrmnota::BitBtn67},
                                                                       {"Recarregar as chaves", &Tfrmnota::BitBtn54}};
    const std::pair<const char*, QPushButton * Tfrmnota::*> umArquivo[] = {
        {"Carregar um CTE", &Tfrmnota::BitBtn51}, {"Carregar CT-eletronico", &Tfrmnota::BitBtn42}};
    for (const auto& [estado, preparar] : estados) {
        SCOPED_TRACE(estado);
        preparar();
        Reler();
        const std::string antes = Conteudo("notassai") + Conteudo("itensnota");
        for (const auto& [titulo, botao] : lotes) {
            SCOPED_TRACE(titulo);
            EsperarArquivoNaoCarregado(titulo);
            ClicarComMouse(J().*botao);
            EXPECT_EQ(Lista(), std::vector<std::string>{NaoCarregado("002-cte.xml", motivo)});
            EXPECT_EQ(Conteudo("notassai") + Conteudo("itensnota"), antes);
        }
        EsperarArquivoNaoCarregado("Nfs por CTE");
        ClicarComMouse(J().BitBtn13);
        EXPECT_EQ(Lista(), std::vector<std::string>{NaoCarregado("002-cte.xml", motivo)});
        EXPECT_EQ(Conteudo("notassai") + Conteudo("itensnota"), antes);
        for (const auto& [titulo, botao] : umArquivo) {
            SCOPED_TRACE(titulo);
            ASSERT_TRUE(Nota().Locate("NotaFiscal", {QString("7")}));
            prompter_.EsperarArquivo("Selecione o CT-e", caminho);
            prompter_.EsperarErro(std::string(titulo) + ": " + NaoCarregado(caminho, motivo));
            ClicarComMouse(J().*botao);
            EXPECT_EQ(Conteudo("notassai") + Conteudo("itensnota"), antes);
        }
    }
}

// The series is its number: CT-e 1 stored with series "001" (freight 45,50, an NF-e of its own) is the record of the
// authorized file of CT-e 1 of series 1. The batch loads the file into it, making no second record, and its re-save
// keeps the 1500,00 the authority authorized whatever the record's two lines add up to; a loader of new records then
// refuses the file, its number being that record's.
TEST_F(ImportacaoLote, SerieComZerosEhAMesmaSerie) {
    UmDaSerie("001");
    const std::string registro = Registro("1");
    std::string chave;
    GravarCTe("001-cte.xml", 1, {}, true, &chave);
    MostrarAba();
    Reler();
    ClicarComMouse(J().BitBtn64);
    EXPECT_EQ(Contar("notassai"), 1);
    EXPECT_EQ(Lista(), std::vector<std::string>{"1"});
    EXPECT_EQ(Registro("1"), registro);
    EXPECT_EQ(Texto("1", "Chave_acesso"), chave);
    EXPECT_EQ(Linhas("1").size(), 2u);
    EXPECT_EQ(ColunaNota("1", "ValorTotalNOTA").toDouble(), 1500.0);
    EXPECT_EQ(ColunaNota("1", "ValorTotalProdutos").toDouble(), 1500.0);

    const std::string antes = Conteudo("notassai") + Conteudo("itensnota");
    EsperarArquivoNaoCarregado("Carregar sem consulta");
    ClicarComMouse(J().BitBtn67);
    EXPECT_EQ(Lista(), std::vector<std::string>{
                           NaoCarregado("001-cte.xml", "o número 1 já é do CT-e 1 da série 1 (registro " + registro +
                                                           "); cada número guarda um só CT-e.")});
    EXPECT_EQ(Conteudo("notassai") + Conteudo("itensnota"), antes);
}

TEST_F(ImportacaoLote, SemProtocoloNaoMarcaEnviada) {
    GravarCTe("001-cte.xml", 101, {}, false);
    MostrarAba();
    J().BitBtn64Click();
    ASSERT_EQ(Contar("notassai"), 1);
    EXPECT_NE(Texto("101", "Enviada"), "1");
    EXPECT_EQ(Texto("101", "Chave_acesso"), "");
    EXPECT_EQ(Texto("101", "Protocolo"), "");
    EXPECT_TRUE(ColunaNota("101", "tpamb").isNull());
    EXPECT_EQ(Texto("101", "NaturezaOp"), "SERVICO DE TRANSPORTE");
}

TEST_F(ImportacaoLote, UmArquivoCanceladoNaoGravaNada) {
    GravarCTe("001-cte.xml", 101);
    prompter_.EsperarArquivo("Selecione o CT-e", std::nullopt);
    J().BitBtn51->click();
    EXPECT_EQ(Contar("notassai"), 0);
    ASSERT_EQ(prompter_.Registro.size(), 1u);
    EXPECT_EQ(prompter_.Registro[0], "arquivo: Selecione o CT-e | " + PastaCTe() + " | Arquivos XML|*.xml | xml");
}

class ReparosImportacao : public ImportacaoLote {};

// The key reload finds the record by number and emission date, the document's time of day notwithstanding; a
// record of another date, or a document without protocol, changes nothing. The record filter is left off.
TEST_F(ReparosImportacao, RecarregarAsChaves) {
    Inserir("notassai", {{"NotaFiscal", "55"}, {"Serie", "1"}, {"Saida", "X"}, {"DataEmissao", QDate(2023, 3, 9)}});
    Inserir("notassai", {{"NotaFiscal", "56"}, {"Serie", "1"}, {"Saida", "X"}, {"DataEmissao", QDate(2023, 3, 8)}});
    Inserir("notassai", {{"NotaFiscal", "57"}, {"Serie", "1"}, {"Saida", "X"}, {"DataEmissao", QDate(2023, 3, 9)}});
    std::string chave55;
    GravarCTe("055-cte.xml", 55, {}, true, &chave55);
    GravarCTe("056-cte.xml", 56);
    GravarCTe("057-cte.xml", 57, {}, false);
    MostrarAba();
    Reler();
    ASSERT_TRUE(Nota().Filtered());
    J().BitBtn54Click();
    EXPECT_EQ(Texto("55", "Enviada"), "1");
    EXPECT_EQ(Texto("55", "Chave_acesso"), chave55);
    EXPECT_EQ(Texto("55", "Protocolo"), ProtocoloDe(55));
    EXPECT_EQ(Texto("55", "tpamb"), "1");
    for (const char* numero : {"56", "57"}) {
        SCOPED_TRACE(numero);
        EXPECT_TRUE(ColunaNota(numero, "Enviada").isNull());
        EXPECT_TRUE(ColunaNota(numero, "Chave_acesso").isNull());
    }
    EXPECT_FALSE(Nota().Filtered());
    EXPECT_EQ(J().ROZuCTe1().Conhecimentos().Count(), 0);
}

// "Não" deletes nothing; "Sim" empties both tables whatever the record filter shows (the entry invoice too).
TEST_F(ReparosImportacao, ApagarTodosOsCTe) {
    Inserir("notassai", {{"NotaFiscal", "1"}, {"Saida", "X"}});
    Inserir("notassai", {{"NotaFiscal", "2"}, {"Entrada", "N"}});
    Inserir("itensnota", {{"NumNota", "1"}});
    Inserir("itensnota", {{"NumNota", "2"}});
    Inserir("itensnota", {{"NumNota", "999"}});
    Reler();
    const char* pergunta = "Apagar todos os CT-e e todos os itens das notas? Esta operação não pode ser desfeita.";
    prompter_.EsperarConfirmacao(pergunta, false);
    J().BitBtn57->click();
    EXPECT_EQ(Contar("notassai"), 2);
    EXPECT_EQ(Contar("itensnota"), 3);

    prompter_.EsperarConfirmacao(pergunta, true);
    J().BitBtn57->click();
    EXPECT_EQ(Contar("notassai"), 0);
    EXPECT_EQ(Contar("itensnota"), 0);
    EXPECT_TRUE(Nota().IsEmpty());
    EXPECT_FALSE(Nota().Filtered());
    EXPECT_FALSE(Itens().Filtered());
}

// The completion fills only the empty columns of the record's first line, and gives a record without lines one;
// a file whose number no record has is passed over.
TEST_F(ReparosImportacao, NfsPorCte) {
    Inserir("notassai",
            {{"NotaFiscal", "77"}, {"Serie", "1"}, {"Saida", "X"}, {"TipoDocFisc", "0"}, {"ClasFisc_A", 5.0}});
    Inserir("itensnota", {{"NumNota", "77"}, {"XPED", "X1"}, {"Descprod", "Já preenchido"}, {"Qte", 3.0}});
    Inserir("notassai", {{"NotaFiscal", "78"}, {"Serie", "1"}, {"Saida", "X"}});
    GravarCTe("077-cte.xml", 77);
    GravarCTe("078-cte.xml", 78);
    GravarCTe("079-cte.xml", 79);
    MostrarAba();
    Reler();
    prompter_.EsperarMensagem("concluido");
    J().BitBtn13->click();

    const auto linha = [&](const char* Numero, const char* Coluna) {
        const auto l = Consultar(std::string("SELECT `") + Coluna + "` FROM `itensnota` WHERE `NumNota` = ?", {Numero});
        EXPECT_EQ(l.size(), 1u) << Numero;
        return l.empty() ? QVariant() : l[0][0];
    };
    EXPECT_EQ(linha("77", "XPED").toString(), "X1");
    EXPECT_EQ(linha("77", "Descprod").toString(), "Já preenchido");
    EXPECT_EQ(linha("77", "Qte").toDouble(), 3.0);
    EXPECT_EQ(linha("77", "NITEMPED").toString(), "ISENTO");
    EXPECT_EQ(linha("77", "ICMSSN500").toString(), "04538132");
    EXPECT_EQ(linha("77", "LocalEstoque").toString(), "000012345");
    EXPECT_EQ(linha("77", "cteenviado").toString(), "1");
    EXPECT_TRUE(linha("77", "ValorUnit").isNull());
    EXPECT_EQ(linha("78", "Descprod").toString(), "Destinatário da Silva");
    EXPECT_EQ(linha("78", "Qte").toDouble(), 12.0);
    EXPECT_EQ(Texto("77", "TipoDocFisc"), "1");
    EXPECT_EQ(Texto("77", "mdfeenviado"), "0");
    EXPECT_TRUE(ColunaNota("77", "ClasFisc_A").isNull());
    EXPECT_EQ(Contar("notassai"), 2);
}

// The record's date goes into the empty IPI of each of its lines; a filled one stays.
TEST_F(ReparosImportacao, CorrigirDataDosItensEmBranco) {
    Inserir("notassai", {{"NotaFiscal", "90"}, {"Saida", "X"}, {"DataEmissao", QDate(2023, 3, 9)}});
    Inserir("itensnota", {{"NumNota", "90"}, {"CodBarra", "a"}});
    Inserir("itensnota", {{"NumNota", "90"}, {"CodBarra", "b"}, {"IPI", "01/01/2020"}});
    Inserir("itensnota", {{"NumNota", "90"}, {"CodBarra", "c"}, {"IPI", ""}});
    Reler();
    prompter_.EsperarMensagem("Conferidos");
    J().BitBtn59->click();
    std::vector<std::string> datas;
    for (const auto& l : Consultar("SELECT `IPI` FROM `itensnota` ORDER BY `CodBarra`"))
        datas.push_back(l[0].toString().toStdString());
    EXPECT_EQ(datas, (std::vector<std::string>{"09/03/2023", "01/01/2020", "09/03/2023"}));
}

}  // namespace
