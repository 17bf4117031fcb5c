// An event of a CT-e goes only for a record the server holds authorized, whatever the window showed: the main
// window's event buttons and the correction letter against the fake authority.

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "CartaCorrecaoFixture.h"
#include "EventosCTeFixture.h"
#include "Schemas.h"
#include "app/CliqueMouse.h"
#include "app/base/ConferenciaChave.h"
#include "app/cte/correcao/correcao.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"

namespace {

// What another station stored on the record after this window read it, and what the clerk is then told, naming the
// event.
struct TEstadoNoServidor {
    const char* Caso;
    const char* Sql;
    std::string (*Recusa)(const std::string& Numero, const std::string& Evento);
};
const TEstadoNoServidor Estados[] = {
    {"cancelled at another station", "`Cancelada` = 1",
     [](const std::string& N, const std::string& E) {
         return "O CT-e " + N + " está cancelado, e " + E + " não vale para um CT-e cancelado.";
     }},
    {"marked denied at another station", "`denegada` = '1'",
     [](const std::string& N, const std::string& E) {
         return "O CT-e " + N + " está marcado com o uso denegado, e " + E + " não vale para um CT-e denegado.";
     }},
    {"not authorized", "`Enviada` = 0",
     [](const std::string& N, const std::string& E) {
         return "O CT-e " + N + " não foi autorizado pela SEFAZ, e " + E + " só vale para um CT-e autorizado.";
     }},
};

// What another station saves on the record through its own data module, as its editor saves it, while this station's
// clerk answers an event's last question; and what the clerk is then told instead of a send, for the record Numero,
// the event named Evento (Cancelamento: the CT-e's own cancellation) and the chosen file's key Chave.
struct TMudancaDuranteAsPerguntas {
    const char* Caso;
    std::vector<std::pair<const char*, std::string>> (*Colunas)(const std::string& Chave);
    std::string (*Recusa)(const std::string& Numero, const std::string& Evento, bool Cancelamento,
                          const std::string& Chave);
};
// The record's key as another station stores it: the chosen file's with its last digit changed.
std::string OutraChave(const std::string& Chave) { return Chave.substr(0, 43) + (Chave[43] == '1' ? "2" : "1"); }
const TMudancaDuranteAsPerguntas MudancasDuranteAsPerguntas[] = {
    {"cancelled at another station",
     [](const std::string&) {
         return std::vector<std::pair<const char*, std::string>>{{"Cancelada", "1"}, {"Recebedor", "CANCELADA"}};
     },
     [](const std::string& N, const std::string& E, bool Cancelamento, const std::string&) {
         return Cancelamento ? "O CT-e " + N + " já está cancelado. Nada foi enviado."
                             : "O CT-e " + N + " está cancelado, e " + E +
                                   " não vale para um CT-e cancelado. Nada foi "
                                   "enviado.";
     }},
    {"its key changed at another station",
     [](const std::string& C) {
         return std::vector<std::pair<const char*, std::string>>{{"Chave_acesso", OutraChave(C)}};
     },
     [](const std::string&, const std::string&, bool, const std::string& C) {
         return *DivergenciaChave(C, OutraChave(C));
     }},
};

// Another station's save of Mudanca on the record its window stands on.
void SalvarNaOutraEstacao(TEstacaoCTe& Estacao, const TMudancaDuranteAsPerguntas& Mudanca, const std::string& Chave) {
    TDataSet& nota = Estacao.Modulo.DataSet("tblnota");
    nota.Refresh();
    // As that station's roads record them, by their columns: an authorized record's window stores none of them.
    for (const auto& [campo, valor] : Mudanca.Colunas(Chave))
        Estacao.Modulo.zconection_talvi.Executar(
            std::string("UPDATE `notassai` SET `") + campo + "` = ? WHERE `INDEX` = ?",
            {QString::fromStdString(valor), nota.FieldByName("INDEX").Value()});
}

class EventosServidor : public EventosCTeTeste {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    }
};

// The delivery receipt, its cancellation and the CT-e's cancellation on a record the window shows authorized: none
// asks anything or sends when the server holds it cancelled, denied or unsent; the window then shows the record as
// stored. (A cancellation the server holds is finished by "CANCELAR CTE" itself, without a send.)
TEST_F(EventosServidor, EventoSoParaCTeAutorizadoNoServidor) {
    const struct {
        QPushButton* Tfrmnota::*Botao;
        const char* Legenda;
        const char* Evento;
    } botoes[] = {
        {&Tfrmnota::BitBtn41, "Comprovante de Entrega", "o comprovante de entrega"},
        {&Tfrmnota::BitBtn43, "Cancelar", "o cancelamento do comprovante de entrega"},
        {&Tfrmnota::btnCancNF, "CANCELAR CTE", "o cancelamento"},
    };
    int nCT = 40;
    for (const auto& b : botoes)
        for (const TEstadoNoServidor& e : Estados) {
            if (b.Botao == &Tfrmnota::btnCancNF && std::string(e.Sql).starts_with("`Cancelada`")) continue;
            SCOPED_TRACE(std::string(b.Legenda) + ", " + e.Caso);
            const std::string numero = std::to_string(++nCT);
            NovoCTeEmitido(nCT);
            Executar(std::string("UPDATE `notassai` SET ") + e.Sql + " WHERE `NotaFiscal` = '" + numero + "'");
            prompter_.EsperarErro(b.Legenda + std::string(": ") + e.Recusa(numero, b.Evento) + " Nada foi enviado.");
            Clicar(J().*b.Botao);
            EXPECT_TRUE(Eventos().empty());
            EXPECT_EQ(J().DBCheckBox4->isChecked(), std::string(e.Sql).starts_with("`Cancelada`"));
            EXPECT_EQ(J().DBCheckBox9->isChecked(), std::string(e.Sql).starts_with("`denegada`"));
            EXPECT_EQ(J().DBCheckBox2->isChecked(), !std::string(e.Sql).starts_with("`Enviada`"));
        }
}

class CartaServidor : public CartaCorrecaoTeste {};

// The correction letter's window open on CT-e 8, the record then cancelled, marked denied or unsent at another
// station: "Enviar Carta de Correcao" asks nothing and sends nothing, naming the record.
TEST_F(CartaServidor, CartaSoParaCTeAutorizadoNoServidor) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    for (const TEstadoNoServidor& e : Estados) {
        SCOPED_TRACE(e.Caso);
        Executar("UPDATE `notassai` SET `Enviada` = 1, `Cancelada` = 0, `denegada` = '0' WHERE `NotaFiscal` = '8'");
        IrPara("8");
        Tfrmcorrecao* janela = Abrir();
        ASSERT_NE(janela, nullptr);
        Executar(std::string("UPDATE `notassai` SET ") + e.Sql + " WHERE `NotaFiscal` = '8'");
        prompter_.EsperarErro("Enviar Carta de Correcao: " + e.Recusa("8", "a carta de correção") +
                              " Nada foi enviado.");
        ClicarComMouse(janela->BitBtn6);
        Aguardar(janela);
        EXPECT_TRUE(EventosRecebidos().empty());
        janela->close();
    }
}

// The delivery receipt, its cancellation and the CT-e's cancellation on CT-e records the server holds authorized:
// another station cancels the record, or stores another key in it, while this station's clerk answers the last
// question (the receipt's picture, the receipt's protocol, the justification). Nothing is sent, the record keeps no
// mark of the event, the clerk is told by the record's number, and the window shows the record as stored.
TEST_F(EventosServidor, MudancaDuranteAsPerguntasNadaEnvia) {
    const std::string imagem = estacao_.Instalacao() + "/entrega.jpg";
    GravarArquivoAtomico(imagem, "foto");
    const struct {
        QPushButton* Tfrmnota::*Botao;
        const char* Legenda;
        const char* Evento;
        bool Cancelamento;
        // The dialogs of the click on the record Numero of file Arquivo, up to its last question.
        std::function<void(const std::string& Numero, const std::string& Arquivo)> Perguntas;
    } vias[] = {
        {&Tfrmnota::BitBtn41, "Comprovante de Entrega", "o comprovante de entrega", false,
         [&](const std::string&, const std::string& Arquivo) {
             prompter_.EsperarArquivo("Selecione o CTe para enviar o Comprovante de Entrega", Arquivo);
             const std::pair<const char*, std::string> respostas[] = {
                 {"Data da Entrega (DD/MM/AAAA)", DataDeHoje()},
                 {"Hora da Entrega (HH:MM:SS)", "14:05:09"},
                 {"Rg / Cpf / Doc", "11222333000181"},
                 {"Nome de quem recebeu", "Recebedor Ação"},
                 {"Chave da NFe Entregue", "31300912345678000195570010000000000000000001"},
             };
             for (const auto& [rotulo, inicial] : respostas)
                 prompter_.EsperarPergunta("Comprovante de Entrega:", rotulo, inicial, inicial);
             prompter_.EsperarArquivo("Selecione a Imagem da Entrega", imagem);
         }},
        {&Tfrmnota::BitBtn43, "Cancelar", "o cancelamento do comprovante de entrega", false,
         [&](const std::string&, const std::string& Arquivo) {
             prompter_.EsperarArquivo("Selecione o CTe para Cancelar o Comprovante de Entrega", Arquivo);
             prompter_.EsperarPergunta("Comprovante de Entrega:", "Numero do Protocolo", "", "135230000000077");
         }},
        {&Tfrmnota::btnCancNF, "CANCELAR CTE", "o cancelamento", true,
         [&](const std::string& Numero, const std::string& Arquivo) {
             const char* titulo = "WebServices Eventos: Cancelamento";
             prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + Numero + " ?", true);
             prompter_.EsperarArquivo("Selecione a CTe", Arquivo);
             prompter_.EsperarPergunta(titulo, "Identificador de controle do Lote de envio do Evento", "1", "1");
             prompter_.EsperarPergunta(titulo, "Justificativa", "", Justificativa);
         }},
    };
    int nCT = 60;
    for (const auto& v : vias)
        for (const TMudancaDuranteAsPerguntas& m : MudancasDuranteAsPerguntas) {
            SCOPED_TRACE(std::string(v.Legenda) + ", " + m.Caso);
            const std::string numero = std::to_string(++nCT);
            const std::string chave = NovoCTeEmitido(nCT);
            const std::unique_ptr<TEstacaoCTe> b = OutraEstacao(numero);
            v.Perguntas(numero, PastaCTe() + chave + "-cte.xml");
            prompter_.AoMostrar([&] { SalvarNaOutraEstacao(*b, m, chave); });
            prompter_.EsperarErro(v.Legenda + std::string(": ") + m.Recusa(numero, v.Evento, v.Cancelamento, chave));
            Clicar(J().*v.Botao);
            EXPECT_TRUE(Eventos().empty());
            const bool cancelada = m.Colunas(chave).size() == 2;
            EXPECT_EQ(ColunaNota(numero, "PRedBC").toString().toStdString(), "");
            EXPECT_EQ(ColunaNota(numero, "Cancelada").toInt(), cancelada ? 1 : 0);
            if (cancelada) EXPECT_EQ(ColunaNota(numero, "Recebedor").toString().toStdString(), "CANCELADA");
            EXPECT_EQ(J().DBCheckBox4->isChecked(), cancelada);
            EXPECT_EQ(Nota().FieldByName("Chave_acesso").AsString(), cancelada ? chave : OutraChave(chave));
        }
}

// The correction letter's window open on CT-e 8: another station cancels the record, or stores another key in it,
// while the clerk answers the letter's last box. Nothing is sent, the letter counter stays as it was, and the clerk is
// told by the record's number.
TEST_F(CartaServidor, MudancaDuranteAsPerguntasNadaEnvia) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    for (const TMudancaDuranteAsPerguntas& m : MudancasDuranteAsPerguntas) {
        SCOPED_TRACE(m.Caso);
        Executar("UPDATE `notassai` SET `Cancelada` = 0, `Recebedor` = NULL, `Chave_acesso` = '" + Chave() +
                 "' WHERE `NotaFiscal` = '8'");
        IrPara("8");
        const std::unique_ptr<TEstacaoCTe> b = OutraEstacao("8");
        Tfrmcorrecao* janela = Abrir();
        ASSERT_NE(janela, nullptr);
        prompter_.EsperarArquivo(TituloEscolha, ArquivoCTe());
        EsperarCorrecao("", "moto", "", "xNome", TextoCorrecao, "JOSÉ AÇÃO", "1");
        prompter_.AoMostrar([&] { SalvarNaOutraEstacao(*b, m, Chave()); });
        prompter_.EsperarErro("Enviar Carta de Correcao: " + m.Recusa("8", "a carta de correção", false, Chave()));
        ClicarComMouse(janela->BitBtn6);
        Aguardar(janela);
        EXPECT_TRUE(EventosRecebidos().empty());
        EXPECT_EQ(Op2Gravado(), "(null)");
        EXPECT_TRUE(Nota().FieldByName("OP2").IsNull());
        janela->close();
    }
}

}  // namespace
