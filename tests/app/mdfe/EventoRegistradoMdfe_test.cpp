#include "app/mdfe/EventoRegistradoMdfe.h"

#include <string>
#include <vector>

#include "MesaMdfeFixture.h"
#include "TestMensagem.h"
#include "app/mdfe/MarcasCte.h"
#include "fiscal/xml/ROZuException.h"

namespace evento_registrado_mdfe_test {

namespace {

class EventoRegistradoMdfe : public MesaMdfe {
protected:
    // Manifest 5, sent and open, holding the CT-e 101 of key CHAVE-A, which "Gravar" marked.
    EventoRegistradoMdfe() {
        CteComChave("101", "CHAVE-A");
        Manifesto("5", 1, {{"101", "CHAVE-A", 10, "1"}});
        banco_.Conexao().Executar(
            "UPDATE `mdfe` SET `chave_acesso` = 'K5', `encerrado` = 0, `cancelado` = 0 WHERE `nummdfe` = '5'");
        MarcarCte(banco_.Conexao(), "CHAVE-A", "5", TAcaoMarca::Gravar);
        id_ = banco_.Conexao().Consultar("SELECT `id` FROM `mdfe` WHERE `nummdfe` = '5'")[0][0];
    }
    std::vector<std::string> Estado() {
        return Consultar("SELECT `enviado`, `encerrado`, `cancelado` FROM `mdfe` WHERE `nummdfe` = '5'")[0];
    }

    QVariant id_;
};

// The row the server holds open is closed or cancelled with its CT-e marks; one it already holds so (recorded at
// another station) is left with what it has; one renumbered at another station is refused, nothing written.
TEST_F(EventoRegistradoMdfe, DecididoPelaLinhaDoServidor) {
    const std::vector<std::string> gravado = {"0", "5", "1", "1", "1", "1"};
    const struct {
        TpcnTpEvento Tipo;
        const char* Antes;  // the statement of the other station, if any
        bool Grava;
        std::vector<std::string> Estado, Marcas;
    } casos[] = {
        {teEncerramento, "", true, {"1", "1", "0"}, {"1", "", "0", "1", "0", "1"}},
        {teCancelamento, "", true, {"1", "0", "1"}, {"1", "", "0", "0", "0", "0"}},
        {teEncerramento, "UPDATE `mdfe` SET `encerrado` = 1", false, {"1", "1", "0"}, gravado},
        {teCancelamento, "UPDATE `mdfe` SET `cancelado` = 1", false, {"1", "0", "1"}, gravado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(TpEventoToStr(c.Tipo) + " " + c.Antes);
        banco_.Conexao().Executar("UPDATE `mdfe` SET `encerrado` = 0, `cancelado` = 0 WHERE `nummdfe` = '5'");
        MarcarCte(banco_.Conexao(), "CHAVE-A", "5", TAcaoMarca::Gravar);
        if (*c.Antes) banco_.Conexao().Executar(std::string(c.Antes) + " WHERE `nummdfe` = '5'");
        EXPECT_EQ(GravarEventoMdfe(banco_.Conexao(), c.Tipo, id_, "5"), c.Grava);
        EXPECT_EQ(Estado(), c.Estado);
        EXPECT_EQ(Marcas("CHAVE-A"), c.Marcas);
    }

    banco_.Conexao().Executar("UPDATE `mdfe` SET `encerrado` = 0, `nummdfe` = '6' WHERE `nummdfe` = '5'");
    EXPECT_NE(MensagemDe<EROZuException>([&] {
                  GravarEventoMdfe(banco_.Conexao(), teEncerramento, id_, "5");
              }).find("O MDF-e 5 não está mais gravado no servidor"),
              std::string::npos);
    EXPECT_EQ(Consultar("SELECT `encerrado` FROM `mdfe` WHERE `nummdfe` = '6'")[0][0], "0");
}

// Only the rows sent with a key and neither closed nor cancelled.
TEST_F(EventoRegistradoMdfe, ManifestosAbertos) {
    Manifesto("6", 1, {});
    Manifesto("7", 1, {});
    Manifesto("8", 0, {});
    Manifesto("9", 1, {});
    banco_.Conexao().Executar("UPDATE `mdfe` SET `chave_acesso` = CONCAT('K', `nummdfe`) WHERE `nummdfe` <> '9'");
    banco_.Conexao().Executar("UPDATE `mdfe` SET `encerrado` = 1 WHERE `nummdfe` = '6'");
    banco_.Conexao().Executar("UPDATE `mdfe` SET `cancelado` = 1 WHERE `nummdfe` = '7'");
    const auto abertos = ManifestosAbertos(banco_.Conexao());
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0].Numero, "5");
    EXPECT_EQ(abertos[0].Chave, "K5");
    EXPECT_EQ(abertos[0].Id, id_);
}

// The clerk's names of the events.
TEST_F(EventoRegistradoMdfe, NomeDoEvento) {
    EXPECT_EQ(EventoMdfeRegistrado(teEncerramento, "000000005"), "O encerramento do MDF-e 5 foi registrado na SEFAZ");
    EXPECT_EQ(
        TextoEventoMdfeGravado(teCancelamento, "12", "931"),
        "O cancelamento do MDF-e 12 foi registrado na SEFAZ (protocolo 931) e agora foi gravado no banco de dados");
}

}  // namespace

}  // namespace evento_registrado_mdfe_test
