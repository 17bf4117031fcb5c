// An event of a CT-e goes only for a record the server holds authorized, whatever the window showed: the main
// window's event buttons and the correction letter against the fake authority.

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "CartaCorrecaoFixture.h"
#include "EventosCTeFixture.h"
#include "Schemas.h"
#include "app/CliqueMouse.h"
#include "app/cte/correcao/correcao.h"
#include "app/cte/nota.h"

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

}  // namespace
