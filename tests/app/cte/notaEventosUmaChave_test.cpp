// One key, one record: an event of a CT-e goes only from the record its key is. A database may hold an authorized
// CT-e and a twin of the same number written otherwise ("001"), both with its key and protocol; an event then goes
// only from the record whose number, series and total the authorized document of that key kept at this station
// carries, and without that document from neither.

#include <filesystem>
#include <string>

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "EventosCTeFixture.h"
#include "Schemas.h"
#include "app/cte/nota.h"
#include "platform/rtl/Arquivos.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Titulo = "WebServices Eventos: Cancelamento";
constexpr double Total = 1500;  // the total of the fixture's CT-e documents

class EventosUmaChave : public EventosCTeTeste {
protected:
    void SetUp() override {
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    }

    // CT-e nCT of series 1 authorized, its document kept, with movement Movimento and an open receivable; and its
    // twin "00<nCT>" of series 1 and the same total holding its key (as ChaveDoGemeo writes it) and protocol, sent.
    // Returns the key.
    std::string Gemeos(int nCT, double Movimento, const std::string& ChaveDoGemeo) {
        Inserir("lancbanco", {{"Movimento", Movimento}, {"NotaFiscal", double(nCT)}, {"EspecieNota", "NF"}});
        Inserir("lancpag", {{"Numnota", Movimento}, {"QUITADO", "A RECEBER"}});
        const std::string chave =
            NovoCTeEmitido(nCT, {{"Serie", "1"}, {"ValorTotalNOTA", Total}, {"movimento", Movimento}});
        NovoRegistro("00" + std::to_string(nCT),
                     {{"Serie", "1"},
                      {"ValorTotalNOTA", Total},
                      {"Chave_acesso", QString::fromStdString(chave + ChaveDoGemeo)},
                      {"Protocolo", QString::fromStdString(ProtocoloDe(nCT))},
                      {"Enviada", 1}},
                     {});
        return chave;
    }
    // "CT-e 8 da série 1 (registro 3, autorizado)".
    std::string Dono(const std::string& Numero) {
        return "CT-e " + Numero + " da série 1 (registro " + ColunaNota(Numero, "INDEX").toString().toStdString() +
               ", autorizado)";
    }
    std::string Inicio(const std::string& Chave, int nCT, const std::string& De, const std::string& Outro) {
        return "A chave de acesso " + Chave + " (protocolo " + ProtocoloDe(nCT) + ") do " + Dono(De) +
               " é guardada também pelo " + Dono(Outro);
    }
    // The record holds the event's marks and its finance as before.
    void ConferirIntacto(const std::string& Numero, double Movimento) {
        EXPECT_EQ(ColunaNota(Numero, "Cancelada").toInt(), 0);
        EXPECT_EQ(ColunaNota(Numero, "Enviada").toInt(), 1);
        EXPECT_EQ(ColunaNota(Numero, "PRedBC").toString().toStdString(), "");
        if (Movimento != 0) EXPECT_EQ(Consultar("SELECT 1 FROM `lancpag` WHERE `Numnota` = ?", {Movimento}).size(), 1u);
    }
};

// "CANCELAR CTE" and "Comprovante de Entrega" on the twin, and on the authorized CT-e, the twin's key stored as the
// authorized one's or with a line break and a tab after it. With the authorized document kept here, the twin asks and
// sends nothing and names the CT-e the document carries, whose own cancellation then goes and is recorded in it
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
    const struct {
        const char* Caso;
        std::string ChaveDoGemeo;
        bool Documento;
    } casos[] = {
        {"the document kept", "", true},
        {"the twin's key with a line break and a tab, the document kept", "\n\t", true},
        {"no document kept", "", false},
    };
    int nCT = 20;
    for (const auto& b : botoes)
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string(b.Legenda) + ", " + caso.Caso);
            const std::string numero = std::to_string(++nCT), gemeo = "00" + numero;
            const double movimento = nCT;
            const std::string chave = Gemeos(nCT, movimento, caso.ChaveDoGemeo);
            const std::string arquivo = PastaCTe() + chave + "-cte.xml";
            if (!caso.Documento) fs::remove(arquivo);
            const size_t eventosAntes = Eventos().size();

            IrPara(gemeo);
            const std::string semDocumento =
                ", e esta estação não guarda o CT-e autorizado dessa chave (" + chave +
                "-cte.xml), que diria de qual deles ela é: " + b.Evento +
                " não pode ser enviado por nenhum deles. Envie-o da estação que guarda esse arquivo, ou corrija o "
                "registro que não é dessa chave. Nada foi enviado.";
            prompter_.EsperarErro(
                b.Legenda + std::string(": ") + Inicio(chave, nCT, gemeo, numero) +
                (caso.Documento ? ", e o CT-e autorizado dessa chave, guardado nesta estação, é o do " + Dono(numero) +
                                      ": " + b.Evento + " só pode ser enviado por esse registro. Abra o CT-e " +
                                      numero + " da série 1 e envie por ele. Nada foi enviado."
                                : semDocumento));
            Clicar(J().*b.Botao);
            EXPECT_EQ(Eventos().size(), eventosAntes);
            ConferirIntacto(gemeo, 0);
            ConferirIntacto(numero, movimento);
            EXPECT_EQ(fs::exists(arquivo), caso.Documento);

            IrPara(numero);
            if (!caso.Documento) {
                prompter_.EsperarErro(b.Legenda + std::string(": ") + Inicio(chave, nCT, numero, gemeo) + semDocumento);
                Clicar(J().*b.Botao);
                EXPECT_EQ(Eventos().size(), eventosAntes);
                ConferirIntacto(numero, movimento);
                continue;
            }
            if (b.Botao != &Tfrmnota::btnCancNF) continue;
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
            EXPECT_EQ(ColunaNota(numero, "Cancelada").toInt(), 1);
            EXPECT_TRUE(Consultar("SELECT 1 FROM `lancbanco` WHERE `Movimento` = ?", {movimento}).empty());
            EXPECT_TRUE(Consultar("SELECT 1 FROM `lancpag` WHERE `Numnota` = ?", {movimento}).empty());
            ConferirIntacto(gemeo, 0);
        }
}

// "CANCELAR CTE" on a CT-e whose document this station does not keep: while the clerk answers the justification,
// another station stores its key and protocol in the twin. The record is read again under its lock after that answer:
// nothing is sent, both are named, and neither is recorded cancelled.
TEST_F(EventosUmaChave, ChaveTomadaDuranteAsPerguntasNadaEnvia) {
    const int nCT = 30;
    const std::string numero = std::to_string(nCT), gemeo = "00" + numero;
    const std::string chave = Gemeos(nCT, nCT, "");
    Executar("UPDATE `notassai` SET `Chave_acesso` = NULL, `Protocolo` = NULL, `Enviada` = 0 WHERE `NotaFiscal` = '" +
             gemeo + "'");
    Executar("UPDATE `notassai` SET `tpamb` = 2 WHERE `NotaFiscal` = '" + numero + "'");
    fs::remove(PastaCTe() + chave + "-cte.xml");
    IrPara(numero);
    prompter_.EsperarConfirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
    prompter_.EsperarArquivo("Selecione a CTe", std::nullopt);
    prompter_.EsperarConfirmacao(CancelamentoSemArquivo(numero, chave, ProtocoloDe(nCT), taHomologacao), true);
    prompter_.EsperarPergunta(Titulo, "Identificador de controle do Lote de envio do Evento", "1", "1");
    prompter_.EsperarPergunta(Titulo, "Justificativa", "", Justificativa);
    prompter_.AoMostrar([&] {
        Executar("UPDATE `notassai` SET `Chave_acesso` = '" + chave + "', `Protocolo` = '" + ProtocoloDe(nCT) +
                 "', `Enviada` = 1 WHERE `NotaFiscal` = '" + gemeo + "'");
    });
    prompter_.EsperarErroIniciado("CANCELAR CTE: " + Inicio(chave, nCT, numero, gemeo) +
                                  ", e esta estação não guarda o CT-e autorizado dessa chave");
    Clicar(J().btnCancNF);
    EXPECT_TRUE(Eventos().empty());
    ConferirIntacto(numero, nCT);
    ConferirIntacto(gemeo, 0);
}

}  // namespace
