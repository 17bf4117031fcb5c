// Every road that records the authority's answer about a CT-e writes it into its record the same way: a record not yet
// recorded sent takes it whole (sent, denied as the status says, not cancelled, not voided, key, protocol), the marks
// it held told to the clerk; a record already recorded sent keeps what it holds, a cancellation with its finance and
// files, and refuses the same protocol with the other status, naming both. An NF-e the record holds is never added
// again by a loader.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "FakeAuthority.h"
#include "FormasDaChave.h"
#include "ServicosFiscaisFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/ListasArquivos.h"
#include "app/base/RespostaGravadaCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/dados/ChaveAcesso.h"
#include "app/mdfe/JanelasMdfe.h"
#include "app/mdfe/locnotas.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "print/FerramentasPdf.h"

namespace resposta_gravada {

constexpr const char* Protocolo = "131300000000008";
// The NF-e of the record's first line (RegistroCTe::NovoRegistro), which its file carries too.
constexpr const char* NFeDaLinha = "31300912345678000195570010000000000000000001";

// What the record of CT-e 8 holds before the road.
enum class TEstado { Limpo, Inutilizado, Cancelado, Denegado };
// The status of the file's protocol: its authorization, or a denial under the same protocol.
enum class TStatus { Autorizado, Denegado };

// How a road tells the clerk: in a message box, in the tab's list (a refusal as the batches say it), or in the list
// with a refusal as an error.
enum class TComo { Mensagem, Lista, ListaOuErro, Reimpressao };

class RespostaGravada : public ServicosFiscais {
protected:
    RespostaGravada() {
        RegistrarJanelasMdfe();
        GravarNota(chave::TIPONOTA, "SIMPLES");
        GravarTipo(chave::FINANCEIRO, "NF");
    }

    // The processed file of CT-e 8 (series 1, 30/09/2030, service 200,00, carrying the NF-e of the record's line)
    // under Protocolo, its status authorized or denied, alone in a folder of its own; its key in chave_.
    std::string Arquivo(TStatus Status) {
        const bool denegado = Status == TStatus::Denegado;
        const std::string pasta = estacao_.Base() + "/respostas/" + (denegado ? "110" : "100") + "/";
        std::filesystem::create_directories(pasta);
        const std::string arquivo = pasta + "8-cte.xml";
        chave_ = GravarCTe(arquivo, 8, Protocolo, [](cte::TCTe& C) {
            C.ide.serie = 1;
            C.ide.dhEmi = EncodeDateTime(2030, 9, 30, 9, 0, 0);
            C.vPrest.vTPrest = 200;
            C.vPrest.vRec = 200;
            C.infCTeNorm.infDoc.infNFe.Items(0).chave = NFeDaLinha;
        });
        if (denegado) {
            std::string xml = LerArquivoBytes(arquivo);
            const std::string autorizado = "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>";
            const size_t onde = xml.find(autorizado);
            EXPECT_NE(onde, std::string::npos);
            xml.replace(onde, autorizado.size(), "<cStat>110</cStat><xMotivo>Uso Denegado</xMotivo>");
            GravarArquivoTexto(arquivo, xml);
        }
        return arquivo;
    }

    // The tab holding Controle shown, as the clerk goes to it.
    void Aba(QWidget* Controle) {
        for (int i = 0; i < J().PageControl->count(); ++i)
            if (J().PageControl->widget(i)->isAncestorOf(Controle)) J().PageControl->setCurrentIndex(i);
    }

    // CT-e 8 "A PRAZO" 2 x 100,00 stored with GRAVAR, its receivable made; then, as the server holds it: unsent and
    // unmarked; unsent and marked "Inutilizada" (its pending key kept); authorized under Protocolo and cancelled since;
    // denied under Protocolo. The window reads it again.
    void Registro(TEstado Estado) {
        for (const char* tabela : {"itensnota", "notassai", "lancpag", "lancbanco", "envio_cte"})
            Executar(std::string("DELETE FROM `") + tabela + "`");
        NovoRegistro("8",
                     {{"Serie", "1"},
                      {"CondicaoPag", "A PRAZO"},
                      {"BOLETO1", "001"},
                      {"BOLETO2", "002"},
                      {"VENC1", QDate(2030, 10, 30)},
                      {"VENC2", QDate(2030, 11, 29)},
                      {"VALOR1", 100.0},
                      {"VALOR2", 100.0},
                      {"Enviada", 0},
                      {"Chave_acesso", ""},
                      {"Protocolo", ""}},
                     {{{"ValorUnit", 200.0}}});
        Aba(J().BitBtn12);
        ClicarComMouse(J().BitBtn12);
        ASSERT_EQ(Receber(), "1|2|200");
        const std::string chave = "'" + chave_ + "'";
        switch (Estado) {
            case TEstado::Limpo:
                break;
            case TEstado::Inutilizado:
                Executar("UPDATE `notassai` SET `Inutilizada` = 1, `Chave_acesso` = " + chave);
                break;
            case TEstado::Cancelado:
                Executar(
                    "UPDATE `notassai` SET `Enviada` = 1, `Cancelada` = 1, `Recebedor` = 'CANCELADA', "
                    "`Chave_acesso` = " +
                    chave + ", `Protocolo` = '" + Protocolo + "'");
                break;
            case TEstado::Denegado:
                Executar("UPDATE `notassai` SET `Enviada` = 1, `denegada` = '1', `Chave_acesso` = " + chave +
                         ", `Protocolo` = '" + Protocolo + "'");
                break;
        }
        IrPara("8");
    }

    // "Enviada|denegada|Cancelada|Inutilizada|Chave_acesso|Protocolo|Recebedor" of the record, a flag not set read
    // as 0.
    std::string Colunas() {
        const auto linhas = Consultar(
            "SELECT `Enviada`, `denegada`, `Cancelada`, `Inutilizada`, `Chave_acesso`, `Protocolo`, `Recebedor` "
            "FROM `notassai` WHERE `NotaFiscal` = '8'");
        if (linhas.size() != 1) return "registros: " + std::to_string(linhas.size());
        std::string texto;
        for (int i = 0; i < 7; ++i) {
            const std::string v = linhas[0][i].toString().trimmed().toStdString();
            texto += (i ? "|" : "") + (i < 4 ? (v == "1" ? "1" : "0") : v);
        }
        return texto;
    }

    // "movements|open instalments|their sum" of the record's receivable.
    std::string Receber() {
        const auto linhas = Consultar(
            "SELECT (SELECT COUNT(*) FROM `lancbanco` b WHERE b.`Movimento` = n.`movimento`), "
            "(SELECT COUNT(*) FROM `lancpag` p WHERE p.`Numnota` = n.`movimento` AND p.`Quitado` = 'A RECEBER'), "
            "(SELECT COALESCE(SUM(p.`Valor`), 0) FROM `lancpag` p WHERE p.`Numnota` = n.`movimento` AND "
            "p.`Quitado` = 'A RECEBER') FROM `notassai` n WHERE n.`NotaFiscal` = '8'");
        if (linhas.size() != 1) return "registros: " + std::to_string(linhas.size());
        return linhas[0][0].toString().toStdString() + "|" + linhas[0][1].toString().toStdString() + "|" +
               QString::number(linhas[0][2].toDouble()).toStdString();
    }

    int LinhasDaNFe() {
        return Consultar("SELECT COUNT(*) FROM `itensnota` WHERE `NumNota` = '8' AND `Cor` = ?",
                         {QString(NFeDaLinha)})[0][0]
            .toInt();
    }

    std::vector<std::string> Lista() {
        std::vector<std::string> itens;
        for (int i = 0; i < J().ListBox1->count(); ++i) itens.push_back(J().ListBox1->item(i)->text().toStdString());
        return itens;
    }

    bool Listado(const std::string& Linha) {
        const std::vector<std::string> lista = Lista();
        return std::find(lista.begin(), lista.end(), Linha) != lista.end();
    }

    // The IMPORTAR CTE tab shown on the folder of Arquivo.
    void AbaImportar(const std::string& Arquivo) {
        Aba(J().BitBtn54);
        J().DirectoryListBox1->DefinirPasta(std::filesystem::path(Arquivo).parent_path().string());
    }

    std::string chave_;
    TComServicoGravador impressao_;
};

struct TEstrada {
    const char* Nome;
    TComo Como;
    std::string Fonte;    // how the sentences name the answer
    const char* Dialogo;  // the title of the dialog the file is chosen in; null: the folder of the tab
    std::function<void(const std::string& Arquivo)> Clicar;
};

// What the writer tells, as RespostaGravadaCTe.h words it, of the answer of Status (Fonte naming it) into a record in
// Estado; and whether the record takes the answer (Gravada), keeps a cancellation, or refuses it.
struct TDesfechoEsperado {
    bool Gravada = false;
    bool Recusada = false;
    bool Cancelada = false;
    std::string Texto;
};

TDesfechoEsperado Esperado(TEstado Estado, TStatus Status, const std::string& Fonte) {
    const bool denegado = Status == TStatus::Denegado;
    const std::string oque = std::string(denegado ? "a denegação do uso" : "a autorização") +
                             " do CT-e 8 pela SEFAZ (protocolo " + Protocolo + ")";
    std::string inicial = Fonte;
    inicial[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(inicial[0])));
    TDesfechoEsperado d;
    switch (Estado) {
        case TEstado::Limpo:
            d.Gravada = true;
            break;
        case TEstado::Inutilizado:
            d.Gravada = true;
            d.Texto =
                "O CT-e 8 estava marcado como inutilizado (caixa \"Inutilizada\", que Inutilizar CTE marca quando "
                "a SEFAZ responde 102, número inutilizado), e " +
                Fonte + " traz " + oque + ": o registro passa a guardar " +
                (denegado ? "o uso denegado" : "a autorização") +
                ", e a marca foi retirada. As duas respostas são da SEFAZ: confira nela a situação do número 8.";
            break;
        case TEstado::Cancelado:
            if (denegado) {
                d.Recusada = true;
                d.Texto = inicial + " traz " + oque +
                          ", e o registro do CT-e 8 guarda a autorização dele com esse mesmo protocolo";
            } else {
                d.Cancelada = true;
                d.Texto = inicial + " traz " + oque +
                          ", e o CT-e 8 foi cancelado depois: o registro continua cancelado, com o financeiro e os "
                          "arquivos como estavam.";
            }
            break;
        case TEstado::Denegado:
            if (!denegado) {
                d.Recusada = true;
                d.Texto = inicial + " traz " + oque +
                          ", e o registro do CT-e 8 guarda o uso denegado dele com esse mesmo protocolo";
            }
            break;
    }
    return d;
}

// Each road that records an answer, into CT-e 8 in each state, with its own authorized file and with a file of its
// protocol that denies it: the record's answer columns, its receivable and its kept files after each, and what the
// clerk is told. The batch re-saves what it loaded, as GRAVAR saves it.
TEST_F(RespostaGravada, CadaEstradaEmCadaRegistro) {
    std::unique_ptr<QWidget> busca(CriarJanela("Tfrmlocnotas", "Localizar Notas", &J()));
    auto* localizar = dynamic_cast<Tfrmlocnotas*>(busca.get());
    ASSERT_NE(localizar, nullptr);
    const TEstrada estradas[] = {
        {"Pegar chave de acesso no xml (editor)", TComo::Mensagem, "o arquivo", "Selecione a CTE",
         [this](const std::string&) {
             Aba(J().BitBtn48);
             ClicarComMouse(J().BitBtn48);
         }},
        {"Pegar chave de acesso no xml (MDF-e)", TComo::Mensagem, "o arquivo", "Selecione a CTE",
         [localizar](const std::string&) {
             localizar->show();
             ClicarComMouse(localizar->btnPegarChave);
             localizar->hide();
         }},
        {"Recarregar as chaves", TComo::Lista, "o arquivo", nullptr,
         [this](const std::string& Arquivo) {
             AbaImportar(Arquivo);
             ClicarComMouse(J().BitBtn54);
         }},
        {"Carregar CTE em lote", TComo::Lista, "o arquivo", nullptr,
         [this](const std::string& Arquivo) {
             AbaImportar(Arquivo);
             ClicarComMouse(J().BitBtn64);
         }},
        {"Carregar CT-eletronico", TComo::ListaOuErro, "o arquivo", "Selecione o CT-e",
         [this](const std::string& Arquivo) {
             AbaImportar(Arquivo);
             ClicarComMouse(J().BitBtn42);
         }},
        {"REIMPRIMIR", TComo::Reimpressao, "a resposta da SEFAZ à consulta do arquivo escolhido", "Selecione a CTE",
         [this](const std::string&) {
             Aba(J().BitBtn14);
             ClicarComMouse(J().BitBtn14);
             J().ExecutorFiscal().AguardarTermino();
         }},
    };
    const std::pair<const char*, TEstado> estados[] = {{"sem marca", TEstado::Limpo},
                                                       {"marcado Inutilizada", TEstado::Inutilizado},
                                                       {"cancelado", TEstado::Cancelado},
                                                       {"denegado", TEstado::Denegado}};
    const std::pair<const char*, TStatus> arquivos[] = {{"seu arquivo autorizado", TStatus::Autorizado},
                                                        {"arquivo do protocolo que o denega", TStatus::Denegado}};
    for (const TEstrada& e : estradas) {
        SCOPED_TRACE(e.Nome);
        for (const auto& [nomeArquivo, status] : arquivos) {
            SCOPED_TRACE(nomeArquivo);
            const bool denegado = status == TStatus::Denegado;
            const bool reimpressao = e.Como == TComo::Reimpressao;
            // REIMPRIMIR records the authority's answer to the query of the file's key.
            const std::string arquivo = Arquivo(reimpressao ? TStatus::Autorizado : status);
            autoridade_.DefinirRegras(nlohmann::json::array(
                {RegraDaAcao("cteConsultaCT", {{"protocolo",
                                                {{"cStat", denegado ? 110 : 100},
                                                 {"xMotivo", denegado ? "Uso Denegado" : "Autorizado o uso do CT-e"},
                                                 {"nProt", Protocolo}}}})}));
            for (const auto& [nomeEstado, estado] : estados) {
                SCOPED_TRACE(nomeEstado);
                Registro(estado);
                const std::string antes = Colunas();
                const std::string receberAntes = Receber();
                const TDesfechoEsperado d = Esperado(estado, status, e.Fonte);
                const std::string kept = PastaCTe() + chave_ + "-cte.xml";
                std::filesystem::remove(kept);
                if (e.Dialogo) prompter_.EsperarArquivo(e.Dialogo, arquivo);
                switch (e.Como) {
                    case TComo::Mensagem:
                        if (d.Recusada)
                            prompter_.EsperarMensagem(d.Texto + ". O registro não foi alterado.");
                        else if (!d.Texto.empty())
                            prompter_.EsperarMensagem(d.Texto);
                        else if (d.Gravada && denegado)
                            prompter_.EsperarMensagem("O arquivo " + arquivo +
                                                      " traz a denegação do uso do CT-e 8 pela SEFAZ (protocolo " +
                                                      Protocolo + "): o registro foi marcado com o uso denegado.");
                        break;
                    case TComo::Lista:
                        if (d.Recusada)
                            prompter_.EsperarErro(std::string(e.Nome) +
                                                  ": o arquivo não foi carregado. O motivo está na lista.");
                        break;
                    case TComo::ListaOuErro:
                        if (d.Recusada)
                            prompter_.EsperarErro(std::string(e.Nome) + ": Arquivo " + arquivo + ": " + d.Texto +
                                                  ". Nada foi gravado no CT-e 8.");
                        break;
                    case TComo::Reimpressao:
                        if (d.Recusada)
                            prompter_.EsperarMensagemIniciada(d.Texto +
                                                              ". O DACTE foi impresso, e nada foi gravado no CT-e 8.");
                        else if (d.Cancelada)
                            prompter_.EsperarMensagemIniciada(d.Texto +
                                                              " O DACTE foi impresso, e nada foi gravado no CT-e 8.");
                        else {
                            if (!d.Texto.empty()) prompter_.EsperarMensagem(d.Texto);
                            if (denegado)
                                prompter_.EsperarMensagemIniciada("A SEFAZ denegou o uso do CT-e 8 (chave " + chave_);
                            else
                                prompter_.EsperarConfirmacao("DESEJA REENVIAR XML PARA AVERBACAO?", false);
                        }
                        break;
                }
                e.Clicar(arquivo);

                const std::string depois = Colunas();
                if (d.Gravada)
                    EXPECT_EQ(depois, std::string("1|") + (denegado ? "1" : "0") + "|0|0|" + chave_ + "|" + Protocolo +
                                          "|cliente@acao.test");
                else
                    EXPECT_EQ(depois, antes);
                // Nothing of the road removes the receivable, the batch's re-save included.
                EXPECT_EQ(Receber(), receberAntes);
                // The document is kept only by REIMPRIMIR, for a record that keeps its answer, never for one
                // cancelled since.
                EXPECT_EQ(std::filesystem::exists(kept), reimpressao && !d.Recusada && !d.Cancelada) << kept;
                // Whatever the road, the record's NF-e stays once.
                EXPECT_EQ(LinhasDaNFe(), 1);
                if (e.Como == TComo::Lista || e.Como == TComo::ListaOuErro) {
                    if (d.Recusada && e.Como == TComo::Lista)
                        EXPECT_TRUE(Listado("Arquivo 8-cte.xml não foi carregado: " + d.Texto +
                                            ". Nada foi gravado no CT-e 8."))
                            << testing::PrintToString(Lista());
                    else if (d.Cancelada && e.Nome != std::string("Recarregar as chaves"))
                        EXPECT_TRUE(Listado("CT-e 8: " + d.Texto + " Nada do arquivo foi gravado nele."))
                            << testing::PrintToString(Lista());
                    else if (!d.Texto.empty() && !d.Recusada)
                        EXPECT_TRUE(Listado("CT-e 8: " + d.Texto)) << testing::PrintToString(Lista());
                }
                Aba(J().BitBtn12);
            }
        }
    }
}

// The answer's key and protocol in every form a copy gives them (FormasDaChave.h), through the one writer of answers,
// into CT-e 8, unsent: while CT-e 9, authorized, holds the key as read, the answer is refused naming CT-e 9 and the
// key as read, nothing written; once CT-e 9 is gone, CT-e 8 stores the key and the protocol as read, by which the
// server finds it with plain equality.
TEST_F(RespostaGravada, RespostaComAChaveEmCadaForma) {
    Arquivo(TStatus::Autorizado);
    TConexaoBanco& conexao = banco_.Conexao();
    for (const TFormaDaChave& f : FormasDaChave) {
        if (!f.EhAChave) continue;  // an answer always carries its key
        SCOPED_TRACE(f.Caso);
        for (const char* tabela : {"itensnota", "notassai", "lancpag", "lancbanco", "envio_cte"})
            Executar(std::string("DELETE FROM `") + tabela + "`");
        const TColunas cte = {{"Saida", "X"}, {"OP4", "57"}, {"Serie", "1"}, {"DataEmissao", QDate(2030, 9, 30)}};
        TColunas oito = cte, nove = cte;
        oito.insert(oito.end(), {{"NotaFiscal", "8"}, {"Enviada", 0}});
        nove.insert(nove.end(), {{"NotaFiscal", "9"},
                                 {"Enviada", 1},
                                 {"Chave_acesso", QString::fromStdString(chave_)},
                                 {"Protocolo", "131300000000009"}});
        Inserir("notassai", oito);
        Inserir("notassai", nove);
        const QVariant registro = ColunaNota("8", "INDEX");
        const TRespostaCTe resposta{
            .Numero = "8", .Chave = f.Escrever(chave_), .Protocolo = f.SoDaChave ? Protocolo : f.Escrever(Protocolo)};
        const std::string antes = Conteudo("notassai");
        TRespostaGravada gravada;
        EmTransacao(conexao, [&] { gravada = GravarRespostaCTe(conexao, registro, resposta); });
        EXPECT_EQ(gravada.Desfecho, TRespostaGravada::TDesfecho::Recusada);
        EXPECT_NE(gravada.Texto.find("a chave " + chave_ + " já é do CT-e 9 da série 1 (registro " +
                                     ColunaNota("9", "INDEX").toString().toStdString() + ", autorizado)"),
                  std::string::npos)
            << gravada.Texto;
        EXPECT_EQ(Conteudo("notassai"), antes);

        Executar("DELETE FROM `notassai` WHERE `NotaFiscal` = '9'");
        EmTransacao(conexao, [&] { gravada = GravarRespostaCTe(conexao, registro, resposta); });
        EXPECT_EQ(gravada.Desfecho, TRespostaGravada::TDesfecho::Gravada);
        EXPECT_EQ(BytesNota("8", "Chave_acesso"), chave_);
        EXPECT_EQ(BytesNota("8", "Protocolo"), Protocolo);
        EXPECT_EQ(Consultar("SELECT `NotaFiscal` FROM `notassai` WHERE `Chave_acesso` = ? AND `Protocolo` = ?",
                            {QString::fromStdString(ChaveLida(resposta.Chave)),
                             QString::fromStdString(ChaveLida(resposta.Protocolo))}),
                  (std::vector<std::vector<QVariant>>{{"8"}}));
    }
}

// CT-e 8, unsent, holding its own key as an earlier version stored it, in every form a copy gives it: "Pegar chave de
// acesso no xml" with its own authorized file finds it the record's, as the key is read, and records the
// authorization, the key stored as read.
TEST_F(RespostaGravada, ArquivoDoRegistroComAChaveEmOutraForma) {
    const std::string arquivo = Arquivo(TStatus::Autorizado);
    for (const TFormaDaChave& f : FormasDaChave) {
        if (!f.EhAChave) continue;  // a record without a key takes its file as any does
        SCOPED_TRACE(f.Caso);
        Registro(TEstado::Limpo);
        banco_.Conexao().Executar("UPDATE `notassai` SET `Chave_acesso` = ? WHERE `NotaFiscal` = '8'",
                                  {TextoComBOM(f.Escrever(chave_))});
        IrPara("8");
        Aba(J().BitBtn48);
        prompter_.EsperarArquivo("Selecione a CTE", arquivo);
        ClicarComMouse(J().BitBtn48);
        EXPECT_EQ(BytesNota("8", "Chave_acesso"), chave_);
        EXPECT_EQ(Colunas(), "1|0|0|0|" + chave_ + "|" + Protocolo + "|cliente@acao.test");
        EXPECT_EQ(Receber(), "1|2|200");
        Aba(J().BitBtn12);
    }
}

// A record already recorded sent and still marked "Inutilizada", as a database may hold it, keeps its receivable
// through GRAVAR: the authorization wins over the mark.
TEST_F(RespostaGravada, AutorizadoMarcadoInutilizadaGuardaOReceber) {
    Arquivo(TStatus::Autorizado);
    Registro(TEstado::Limpo);
    Executar("UPDATE `notassai` SET `Enviada` = 1, `Inutilizada` = 1, `Chave_acesso` = '" + chave_ +
             "', `Protocolo` = '" + Protocolo + "'");
    IrPara("8");
    Aba(J().BitBtn12);
    ClicarComMouse(J().BitBtn12);
    EXPECT_EQ(Receber(), "1|2|200");
    EXPECT_EQ(Colunas(), "1|0|0|1|" + chave_ + "|" + Protocolo + "|cliente@acao.test");
}

// The record's own NF-e is never added again, by any loader, into an unsent record and into one being sent (its
// mark standing): the record's file recorded, its line stays one, and the clerk reads so in the list.
TEST_F(RespostaGravada, NFeDoRegistroNaoEntraDeNovo) {
    const std::string arquivo = Arquivo(TStatus::Autorizado);
    const std::pair<const char*, QPushButton * Tfrmnota::*> carregadores[] = {
        {"Carregar CTE em lote", &Tfrmnota::BitBtn64},
        {"Carregar CT-eletronico", &Tfrmnota::BitBtn42},
    };
    for (const bool pendente : {false, true}) {
        SCOPED_TRACE(pendente ? "pendente" : "não enviado");
        for (const auto& [nome, botao] : carregadores) {
            SCOPED_TRACE(nome);
            Registro(TEstado::Limpo);
            if (pendente)
                Executar("INSERT INTO envio_cte (registro, chave, estacao, inicio, tpamb) VALUES (" +
                         Nota().FieldByName("INDEX").AsString() + ", '" + chave_ +
                         "', 'ana em fiscal-2', NOW() - INTERVAL 20 MINUTE, 2)");
            AbaImportar(arquivo);
            if (botao == &Tfrmnota::BitBtn42) prompter_.EsperarArquivo("Selecione o CT-e", arquivo);
            ClicarComMouse(J().*botao);
            EXPECT_EQ(LinhasDaNFe(), 1);
            EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `itensnota` WHERE `NumNota` = '8'")[0][0].toInt(), 1);
            EXPECT_EQ(Colunas(), "1|0|0|0|" + chave_ + "|" + Protocolo + "|cliente@acao.test");
            EXPECT_EQ(Consultar("SELECT COUNT(*) FROM envio_cte")[0][0].toInt(), 0);
            EXPECT_TRUE(Listado("1 NF-e já estava no seu CT-e e não foi incluída de novo"))
                << testing::PrintToString(Lista());
            Aba(J().BitBtn12);
        }
    }
}

}  // namespace resposta_gravada
