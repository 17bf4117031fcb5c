// "Enviada", "Protocolo" and "Chave_acesso" of the CT-e editor hold the authority's answer: typed, they pass the checks
// of every box of the document. Only the roads that read the answer record it; a save that finds it recorded ends a
// mark of a send left standing.

#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "FormasDaChave.h"
#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/registro/AutorizacaoCTe.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/EnviosCTe.h"
#include "platform/db/ConexaoBanco.h"

namespace {

constexpr const char* Chave = "31300912345678000195570010000007001000007000";
constexpr const char* Protocolo = "131300000000700";
constexpr const char* Digitado = "135000000000999";
constexpr const char* CorrecaoDoAutorizado =
    " Um CT-e autorizado se corrige por carta de correção (CARTA COR.), no que ela pode corrigir, ou por um novo CT-e.";

// The record as the server holds it when the clerk types.
enum class TSituacao {
    EmEnvio,      // "GERAR CTE" of station A sent it and has no answer yet: its mark stands
    Autorizado,   // that send's answer recorded: authorized
    FatoDaSefaz,  // the authority's answer to a query of the key recorded alone, with no receipt
    NaoEnviado,   // never sent, no mark
};

class CaixasDaResposta : public RegistroCTe {
protected:
    CaixasDaResposta() { EmpresaSimplesComTransportadora(); }

    // CT-e 700 with one NF-e line in Situacao, station A's editor on it.
    void Registro(TSituacao Situacao) {
        Itens().Cancel();
        Nota().Cancel();
        for (const char* tabela : {"itensnota", "notassai", "envio_cte", "lancbanco", "lancpag"})
            Executar(std::string("DELETE FROM ") + tabela);
        NovoRegistro("700", {{"Cfop", "5353"}, {"NaturezaOp", "Frete"}, {"Campo2", "12345678"}},
                     {{{"LocalEstoque", "55"}}});
        Itens().Refresh();
        J().PageControl->setCurrentIndex(1);
        if (Situacao == TSituacao::NaoEnviado) return;
        MarcarEnvioDoRegistro(Nota(), Chave, taHomologacao, EstacaoAtual(J().usuario));
        if (Situacao == TSituacao::EmEnvio) return;
        GravarAutorizacaoCTe(Nota(),
                             {"700", Chave, Protocolo, Situacao == TSituacao::Autorizado ? "131000000000070" : "", ""});
        ASSERT_EQ(Conteudo("envio_cte"), "");
    }
    // A leftover mark of a send on the record, as a station that recorded the answer without ending it left it.
    void MarcaDeixada() {
        EmTransacao(banco_.Conexao(), [&] {
            MarcarEnvioCTe(banco_.Conexao(), Nota().FieldByName("INDEX").Value(), Chave, taHomologacao,
                           EstacaoAtual(J().usuario));
        });
        ASSERT_NE(Conteudo("envio_cte"), "");
    }
    std::string Coluna(const std::string& Nome) { return ColunaNota("700", Nome).toString().toStdString(); }
    // CT-e 700 unsent and shown, while CT-e 8 holds the key and protocol authorized: what the server holds of it.
    std::string AoLadoDoOitoAutorizado() {
        Registro(TSituacao::NaoEnviado);
        NovoRegistro("8", {{"Serie", "1"}, {"Chave_acesso", Chave}, {"Protocolo", Protocolo}, {"Enviada", 1}}, {});
        IrPara("700");
        return Conteudo("notassai");
    }
    // GRAVAR's refusal of what CT-e 8 holds ("a chave …", "o protocolo …") typed into CT-e 700.
    std::string RecusaDoOito(const std::string& OQue) {
        return "GRAVAR CTE: O CT-e 700 não foi gravado: " + OQue + " já é do CT-e 8 da série 1 (registro " +
               ColunaNota("8", "INDEX").toString().toStdString() +
               ", autorizado); cada chave guarda um só CT-e. Corrija a caixa \"Chave_acesso\" (ou \"Protocolo\"), ou "
               "apague-a, e grave de novo.";
    }
};

// What the clerk types, and how the write goes.
struct TDigitacao {
    const char* Caso;
    bool Protocolo;  // a protocol typed in "Protocolo" besides "Enviada"
    bool Nome;       // and a name in "RazaoSocial", a box of the document
};
constexpr TDigitacao Digitacoes[] = {
    {"\"Enviada\" alone", false, false},
    {"\"Enviada\" with a protocol", true, false},
    {"\"Enviada\", a protocol and a document box", true, true},
};

// At station A (whose send it is) and at station B: "Enviada" clicked, a protocol and a name typed as the case says,
// then "GRAVAR" clicked, or an e-mail typed in "Email Cliente" and the box left. On a record being sent, authorized or
// recorded as the authority's fact, the write is refused like any box of the document: the boxes named, with the roads
// that record an authorization, nothing stored, the mark as it stood, and the window showing the record as stored. On
// an unsent record with no mark, what was typed is stored.
TEST_F(CaixasDaResposta, DigitadasComoAsCaixasDoDocumento) {
    const struct {
        const char* Caso;
        TSituacao Situacao;
    } situacoes[] = {{"being sent", TSituacao::EmEnvio},
                     {"authorized", TSituacao::Autorizado},
                     {"recorded as the authority's fact", TSituacao::FatoDaSefaz},
                     {"unsent, no mark", TSituacao::NaoEnviado}};
    const std::string estacaoA = EstacaoAtual(J().usuario);
    for (const auto& s : situacoes)
        for (const bool emB : {false, true})
            for (const bool gravar : {true, false})
                for (const TDigitacao& d : Digitacoes) {
                    SCOPED_TRACE(std::string(s.Caso) + (emB ? ", station B, " : ", station A, ") +
                                 (gravar ? "GRAVAR, " : "box left, ") + d.Caso);
                    Registro(s.Situacao);
                    std::unique_ptr<TEstacaoCTe> b;
                    if (emB) {
                        b = OutraEstacao("700");
                        b->Janela->usuario = "b";
                    }
                    Tfrmnota& janela = emB ? *b->Janela : J();
                    TDataSet& nota = emB ? b->Modulo.DataSet("tblnota") : Nota();
                    const std::string registro = Conteudo("notassai"), marca = Conteudo("envio_cte");
                    const bool enviada = s.Situacao == TSituacao::Autorizado || s.Situacao == TSituacao::FatoDaSefaz;
                    ASSERT_EQ(janela.DBCheckBox2->isChecked(), enviada);

                    ClicarComMouse(janela.DBCheckBox2);
                    if (d.Protocolo) Digitar(janela.DBEdit9, Digitado);
                    if (d.Nome) Digitar(janela.EditRazaoSocial, "Remetente Digitado");
                    const std::string caminho = gravar ? "GRAVAR CTE: " : "Email Cliente: ";
                    std::string inicio, caixas = d.Nome ? "\"RazaoSocial\", " : "";
                    caixas += d.Protocolo ? "\"Enviada\", \"Protocolo\" fazem" : "\"Enviada\" faz";
                    if (s.Situacao == TSituacao::EmEnvio)
                        inicio = caminho + "O CT-e 700 está sendo enviado à SEFAZ " +
                                 (emB ? "pela estação " + estacaoA : std::string("por esta estação")) + " desde ";
                    else if (enviada)
                        inicio = caminho + "O CT-e 700 foi autorizado pela SEFAZ (protocolo " + Protocolo + "), e " +
                                 caixas + " parte do documento autorizado: nada foi gravado.";
                    if (!inicio.empty()) prompter_.EsperarErroIniciado(inicio);
                    if (gravar) {
                        ClicarComMouse(janela.BitBtn12);
                    } else {
                        Digitar(janela.DBEdit17, "novo@cliente.test");
                        SairDoControle(janela.DBEdit17);
                    }

                    if (s.Situacao == TSituacao::NaoEnviado) {
                        EXPECT_EQ(Coluna("Enviada"), "1");
                        EXPECT_EQ(Coluna("Protocolo"), d.Protocolo ? Digitado : "");
                        EXPECT_EQ(Coluna("RazaoSocial"), d.Nome ? "Remetente Digitado" : "Ação Cliente Ltda");
                        EXPECT_EQ(Coluna("emailcli"), gravar ? "" : "novo@cliente.test");
                        continue;
                    }
                    ASSERT_FALSE(prompter_.Registro.empty());
                    const std::string recusa = prompter_.Registro.back();
                    const std::string resposta =
                        std::string(d.Protocolo ? " \"Enviada\" e \"Protocolo\" guardam" : " \"Enviada\" guarda") +
                        " a resposta da SEFAZ, que só o programa registra: \"GERAR CTE\" consulta a SEFAZ, e \"Pegar "
                        "chave de acesso no xml\" usa o arquivo do próprio CT-e.";
                    EXPECT_NE(recusa.find(resposta), std::string::npos) << recusa;
                    if (s.Situacao == TSituacao::EmEnvio) {
                        EXPECT_NE(recusa.find(", e " + caixas + " parte do documento enviado: nada foi gravado."),
                                  std::string::npos)
                            << recusa;
                        EXPECT_NE(recusa.find(resposta + (emB ? " Aguarde a resposta da SEFAZ naquela estação."
                                                              : " Clique em GERAR CTE: a SEFAZ é consultada")),
                                  std::string::npos)
                            << recusa;
                    } else {
                        EXPECT_TRUE(recusa.ends_with(resposta + CorrecaoDoAutorizado)) << recusa;
                    }
                    EXPECT_EQ(Conteudo("notassai"), registro);
                    EXPECT_EQ(Conteudo("envio_cte"), marca);
                    EXPECT_FALSE(nota.Alterado());
                    EXPECT_EQ(janela.DBCheckBox2->isChecked(), enviada);
                    EXPECT_EQ(janela.DBEdit9->text().toStdString(), enviada ? Protocolo : "");
                }
}

// A key or a protocol typed into CT-e 700, unsent, that CT-e 8 holds: "GRAVAR" is refused naming CT-e 8, nothing is
// stored, and what was typed stays in the box.
TEST_F(CaixasDaResposta, ChaveDeOutroRegistroRecusada) {
    const struct {
        const char* Caso;
        QLineEdit* Tfrmnota::*Caixa;
        std::string Digitado;
        std::string Recusa;
    } casos[] = {
        {"the key", &Tfrmnota::DBEdit4, Chave, std::string("a chave ") + Chave},
        {"the protocol", &Tfrmnota::DBEdit9, Protocolo, std::string("o protocolo ") + Protocolo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const std::string registro = AoLadoDoOitoAutorizado();
        Digitar(J().*c.Caixa, c.Digitado);
        prompter_.EsperarErro(RecusaDoOito(c.Recusa));
        ClicarComMouse(J().BitBtn12);
        EXPECT_EQ(Conteudo("notassai"), registro);
        EXPECT_EQ((J().*c.Caixa)->text().toStdString(), c.Digitado);
        EXPECT_TRUE(Nota().Alterado());
        Nota().Cancel();
    }
}

// The key copied into "Chave_acesso" of CT-e 700, unsent, in every form a copy gives it (typed where a keyboard types
// it, pasted otherwise): while CT-e 8, authorized, holds the key, "GRAVAR" is refused naming CT-e 8 and the key as it
// is read, nothing stored; once CT-e 8 is gone, the same typing is stored as the key itself, which the server finds by
// plain equality. Invisible characters alone store no key, and nothing is refused.
TEST_F(CaixasDaResposta, ChaveColadaGravadaComoLida) {
    for (const TFormaDaChave& f : FormasDaChave) {
        SCOPED_TRACE(f.Caso);
        const std::string registro = AoLadoDoOitoAutorizado();
        const std::string lida = f.EhAChave ? Chave : "";
        DigitarOuColar(J().DBEdit4, f.Escrever(Chave));
        if (f.EhAChave) {
            prompter_.EsperarErro(RecusaDoOito("a chave " + lida));
            ClicarComMouse(J().BitBtn12);
            EXPECT_EQ(Conteudo("notassai"), registro);
            Executar("DELETE FROM `notassai` WHERE `NotaFiscal` = '8'");
        }
        ClicarComMouse(J().BitBtn12);
        EXPECT_FALSE(Nota().Alterado());
        EXPECT_EQ(BytesNota("700", "Chave_acesso"), lida);
        EXPECT_EQ(J().DBEdit4->text().toStdString(), lida);
        // The server finds the record by the key as the program reads the copy.
        if (f.EhAChave)
            EXPECT_EQ(Consultar("SELECT `NotaFiscal` FROM `notassai` WHERE `Chave_acesso` = ?",
                                {QString::fromStdString(ChaveLida(f.Escrever(Chave)))}),
                      (std::vector<std::vector<QVariant>>{{"700"}}));
    }
}

// A record the server holds authorized whose mark of a send was left standing: a phone typed in "Email Cliente" and the
// box left, or "GRAVAR" clicked, at station A or B, stores it and ends the mark; nothing of the answer changes.
TEST_F(CaixasDaResposta, GravacaoQueAchaARespostaEncerraAMarca) {
    for (const bool emB : {false, true})
        for (const bool gravar : {true, false}) {
            SCOPED_TRACE(std::string(emB ? "station B, " : "station A, ") + (gravar ? "GRAVAR" : "box left"));
            Registro(TSituacao::Autorizado);
            MarcaDeixada();
            std::unique_ptr<TEstacaoCTe> b;
            if (emB) {
                b = OutraEstacao("700");
                b->Janela->usuario = "b";
            }
            Tfrmnota& janela = emB ? *b->Janela : J();
            Digitar(janela.DBEdit17, "novo@cliente.test");
            if (gravar)
                ClicarComMouse(janela.BitBtn12);
            else
                SairDoControle(janela.DBEdit17);
            EXPECT_EQ(Coluna("emailcli"), "novo@cliente.test");
            EXPECT_EQ(Conteudo("envio_cte"), "");
            EXPECT_EQ(Coluna("Enviada"), "1");
            EXPECT_EQ(Coluna("Chave_acesso"), Chave);
            EXPECT_EQ(Coluna("Protocolo"), Protocolo);
        }
}

}  // namespace
