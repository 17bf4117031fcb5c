// One key, one record: an event of a CT-e goes only from the record its key is. A database may hold an authorized
// CT-e and a twin of the same number written otherwise (number "001", or series "001"), both with its key and
// protocol; an event then goes only from the record whose number, series and total the authorized document of that
// key kept at this station carries, and without that document from neither.

#include <filesystem>
#include <string>

#include <QPushButton>

#include <gtest/gtest.h>

#include "EventosCTeFixture.h"
#include "Schemas.h"
#include "app/cte/nota.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Titulo = "WebServices Eventos: Cancelamento";
constexpr double Total = 1500;  // the total of the fixture's CT-e documents

// A record by its stored number and series and its key (INDEX).
struct TRegistro {
    std::string Numero, Serie;
    QVariant Indice;
};

// How the twin writes the authorized CT-e's number and series, and its key.
struct TGemeo {
    const char* Caso;
    std::string Numero;  // before the CT-e's number: "00" for "0021"
    std::string Serie;
    std::string DepoisDaChave;  // written after the key
};

class EventosUmaChave : public EventosCTeTeste {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    }

    // CT-e nCT of series 1 authorized, its document kept, with movement nCT and an open receivable (Autorizado); and
    // its twin (Gemeo) of the same total holding its key and protocol, sent. Returns the key.
    std::string Gemeos(int nCT, const TGemeo& Gemeo) {
        Inserir("lancbanco", {{"Movimento", double(nCT)}, {"NotaFiscal", double(nCT)}, {"EspecieNota", "NF"}});
        Inserir("lancpag", {{"Numnota", double(nCT)}, {"QUITADO", "A RECEBER"}});
        const std::string numero = std::to_string(nCT);
        const std::string chave =
            NovoCTeEmitido(nCT, {{"Serie", "1"}, {"ValorTotalNOTA", Total}, {"movimento", double(nCT)}});
        Autorizado = {numero, "1", Nota().FieldByName("INDEX").Value()};
        NovoRegistro(Gemeo.Numero + numero,
                     {{"Serie", QString::fromStdString(Gemeo.Serie)},
                      {"ValorTotalNOTA", Total},
                      {"Chave_acesso", QString::fromStdString(chave + Gemeo.DepoisDaChave)},
                      {"Protocolo", QString::fromStdString(ProtocoloDe(nCT))},
                      {"Enviada", 1}},
                     {});
        Gemeo_ = {Gemeo.Numero + numero, Gemeo.Serie, Consultar("SELECT MAX(`INDEX`) FROM `notassai`")[0][0]};
        return chave;
    }
    void IrPara(const TRegistro& Registro) {
        Nota().Refresh();
        ASSERT_TRUE(Nota().Locate("INDEX", {Registro.Indice}));
    }
    // "CT-e 8 da série 1 (registro 3, autorizado)".
    static std::string Dono(const TRegistro& R) {
        return "CT-e " + R.Numero + " da série " + R.Serie + " (registro " + R.Indice.toString().toStdString() +
               ", autorizado)";
    }
    static std::string Inicio(const std::string& Chave, int nCT, const TRegistro& De, const TRegistro& Outro) {
        return "A chave de acesso " + Chave + " (protocolo " + ProtocoloDe(nCT) + ") do " + Dono(De) +
               " é guardada também pelo " + Dono(Outro);
    }
    // The record holds no event's mark, and its movement (when it has one) its open receivable.
    void ConferirIntacto(const TRegistro& R, double Movimento) {
        const auto linha = Consultar(
            "SELECT `Cancelada`, `Enviada`, COALESCE(`PRedBC`, '') FROM `notassai` WHERE `INDEX` = ?", {R.Indice});
        ASSERT_EQ(linha.size(), 1u);
        EXPECT_EQ(linha[0][0].toInt(), 0);
        EXPECT_EQ(linha[0][1].toInt(), 1);
        EXPECT_EQ(linha[0][2].toString().toStdString(), "");
        if (Movimento != 0) EXPECT_EQ(Consultar("SELECT 1 FROM `lancpag` WHERE `Numnota` = ?", {Movimento}).size(), 1u);
    }

    TRegistro Autorizado, Gemeo_;  // the records Gemeos made
};

// "CANCELAR CTE" and "Comprovante de Entrega" on the twin (of number "00…", of series "001", its key stored with a
// line break and a tab after it), and on the authorized CT-e. With the authorized document kept here, the twin asks
// and sends nothing and names the CT-e the document carries, whose own cancellation then goes and is recorded in it
// alone; without it, neither sends, each naming both. The fake authority's requests are counted.
TEST_F(EventosUmaChave, EventoSoPeloRegistroDoDocumentoDaChave) {
    const struct {
        QPushButton* Tfrmnota::*Botao;
        const char* Legenda;
        const char* Evento;
    } botoes[] = {
        {&Tfrmnota::btnCancNF, "CANCELAR CTE", "o cancelamento"},
        {&Tfrmnota::BitBtn41, "Comprovante de Entrega", "o comprovante de entrega"},
    };
    const TGemeo gemeos[] = {
        {"number \"00…\"", "00", "1", ""},
        {"series \"001\"", "", "001", ""},
        {"number \"00…\", its key with a line break and a tab", "00", "1", "\n\t"},
    };
    int nCT = 20;
    for (const auto& b : botoes)
        for (const TGemeo& g : gemeos)
            for (const bool documento : {true, false}) {
                SCOPED_TRACE(std::string(b.Legenda) + ", the twin of " + g.Caso +
                             (documento ? ", the document kept" : ", no document kept"));
                const std::string chave = Gemeos(++nCT, g);
                const std::string arquivo = PastaCTe() + chave + "-cte.xml";
                if (!documento) fs::remove(arquivo);
                const size_t eventosAntes = Eventos().size();
                const std::string semDocumento =
                    ", e esta estação não guarda o CT-e autorizado dessa chave (" + chave +
                    "-cte.xml), que diria de qual deles ela é: " + b.Evento +
                    " não pode ser enviado por nenhum deles. Envie-o da estação que guarda esse arquivo, ou corrija "
                    "o registro que não é dessa chave. Nada foi enviado.";
                const std::string doDocumento = ", e o CT-e autorizado dessa chave, guardado nesta estação, é o do " +
                                                Dono(Autorizado) + ": " + b.Evento +
                                                " só pode ser enviado por esse registro. Abra o CT-e " +
                                                Autorizado.Numero + " da série 1 e envie por ele. Nada foi enviado.";

                IrPara(Gemeo_);
                prompter_.EsperarErro(b.Legenda + std::string(": ") + Inicio(chave, nCT, Gemeo_, Autorizado) +
                                      (documento ? doDocumento : semDocumento));
                Clicar(J().*b.Botao);
                EXPECT_EQ(Eventos().size(), eventosAntes);
                ConferirIntacto(Gemeo_, 0);
                ConferirIntacto(Autorizado, nCT);
                EXPECT_EQ(fs::exists(arquivo), documento);

                IrPara(Autorizado);
                if (!documento) {
                    prompter_.EsperarErro(b.Legenda + std::string(": ") + Inicio(chave, nCT, Autorizado, Gemeo_) +
                                          semDocumento);
                    Clicar(J().*b.Botao);
                    EXPECT_EQ(Eventos().size(), eventosAntes);
                    ConferirIntacto(Autorizado, nCT);
                    continue;
                }
                if (b.Botao != &Tfrmnota::btnCancNF) continue;
                const std::string& numero = Autorizado.Numero;
                prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
                prompter_.EsperarArquivo("Selecione a CTe", arquivo);
                prompter_.EsperarPergunta(Titulo, "Identificador de controle do Lote de envio do Evento", "1", "1");
                prompter_.EsperarPergunta(Titulo, "Justificativa", "", Justificativa);
                prompter_.EsperarMensagem("13500000000000" + std::to_string(eventosAntes + 1));
                prompter_.EsperarMensagem("CTE " + numero + " CANCELADA COM SUCESSO.");
                Clicar(J().btnCancNF);
                const auto eventos = Eventos();
                ASSERT_EQ(eventos.size(), eventosAntes + 1);
                EXPECT_EQ(Campo(eventos.back().Corpo, "chCTe"), chave);
                EXPECT_EQ(Campo(eventos.back().Corpo, "nProt"), ProtocoloDe(nCT));
                EXPECT_EQ(Consultar("SELECT `Cancelada` FROM `notassai` WHERE `INDEX` = ?", {Autorizado.Indice})[0][0]
                              .toInt(),
                          1);
                EXPECT_TRUE(Consultar("SELECT 1 FROM `lancbanco` WHERE `Movimento` = ?", {double(nCT)}).empty());
                EXPECT_TRUE(Consultar("SELECT 1 FROM `lancpag` WHERE `Numnota` = ?", {double(nCT)}).empty());
                ConferirIntacto(Gemeo_, 0);
            }
}

// "CANCELAR CTE" on a CT-e whose document this station does not keep: while the clerk answers the justification,
// another station stores its key and protocol in the twin. The record is read again under its lock after that answer:
// nothing is sent, both are named, and neither is recorded cancelled.
TEST_F(EventosUmaChave, ChaveTomadaDuranteAsPerguntasNadaEnvia) {
    const int nCT = 60;
    const std::string chave = Gemeos(nCT, {"number \"00…\"", "00", "1", ""});
    Executar("UPDATE `notassai` SET `Chave_acesso` = NULL, `Protocolo` = NULL, `Enviada` = 0 WHERE `INDEX` = " +
             Gemeo_.Indice.toString().toStdString());
    Executar("UPDATE `notassai` SET `tpamb` = 2 WHERE `INDEX` = " + Autorizado.Indice.toString().toStdString());
    fs::remove(PastaCTe() + chave + "-cte.xml");
    IrPara(Autorizado);
    const std::string& numero = Autorizado.Numero;
    prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
    prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
    prompter_.EsperarConfirmacao(CancelamentoSemArquivo(numero, chave, ProtocoloDe(nCT), taHomologacao), true);
    prompter_.EsperarPergunta(Titulo, "Identificador de controle do Lote de envio do Evento", "1", "1");
    prompter_.EsperarPergunta(Titulo, "Justificativa", "", Justificativa);
    prompter_.AoMostrar([&] {
        Executar("UPDATE `notassai` SET `Chave_acesso` = '" + chave + "', `Protocolo` = '" + ProtocoloDe(nCT) +
                 "', `Enviada` = 1 WHERE `INDEX` = " + Gemeo_.Indice.toString().toStdString());
    });
    prompter_.EsperarErroIniciado("CANCELAR CTE: " + Inicio(chave, nCT, Autorizado, Gemeo_) +
                                  ", e esta estação não guarda o CT-e autorizado dessa chave");
    Clicar(J().btnCancNF);
    EXPECT_TRUE(Eventos().empty());
    ConferirIntacto(Autorizado, nCT);
    ConferirIntacto(Gemeo_, 0);
}

}  // namespace
