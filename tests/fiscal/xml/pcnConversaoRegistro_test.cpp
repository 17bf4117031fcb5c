#include <gtest/gtest.h>

#include <string>

#include "fiscal/startup/Inicializacao.h"
#include "fiscal/xml/pcnConversao.h"

// Stand-ins for the NF-e and MDF-e decoders, built on the same core as the real ones.
namespace {

constexpr TLinhaConversao<TpcnTpEvento> TabEventoNFe[] = {
    {teNaoMapeado, "-99999"},
    {teCCe, "110110"},
    {teCancelamento, "110111"},
    {teCancSubst, "110112"},
    {teEPECNFe, "110140"},
    {tePedProrrog1, "111500"},
    {tePedProrrog2, "111501"},
    {teCanPedProrrog1, "111502"},
    {teCanPedProrrog2, "111503"},
    {teManifDestConfirmacao, "210200"},
    {teManifDestCiencia, "210210"},
    {teManifDestDesconhecimento, "210220"},
    {teManifDestOperNaoRealizada, "210240"},
    {teRegistroCTe, "610600"},
    {teMDFeAutorizadoComCTe, "610614"},
    {teAverbacaoExportacao, "790700"},
    {teVistoriaSuframa, "990900"},
    {teConfInternalizacao, "990910"},
    {teComprEntrega, "110180"},
    {teRegPasAutMDFeComCte, "610554"},
    {teRegPasNfeProMDFe, "610510"},
    {teCancelamentoMDFeAutComCTe, "610615"},
    {teMDFeAutorizado, "610610"},
    {teComprEntregaNFe, "110130"},
    {teCancComprEntregaNFe, "110131"},
    {teAtorInteressadoNFe, "110150"},
    {teComprEntregaCTe, "610130"},
    {teCancComprEntregaCTe, "610131"},
    {teCTeCancelado, "610601"},
};

constexpr TLinhaConversao<TpcnTpEvento> TabEventoMDFe[] = {
    {teNaoMapeado, "-99999"},        {teCancelamento, "110111"},
    {teEncerramento, "110112"},      {teInclusaoCondutor, "110114"},
    {teInclusaoDFe, "110115"},       {tePagamentoOperacao, "110116"},
    {teEncerramentoFisco, "310112"}, {teRegistroPassagemBRId, "510620"},
    {teConfirmaServMDFe, "110117"},  {teAlteracaoPagtoServMDFe, "110118"},
};

TpcnTpEvento StrToTpEventoNFe(bool& ok, const std::string& s) { return StrToValorEnum(ok, s, TabEventoNFe); }

TpcnTpEvento StrToTpEventoMDFe(bool& ok, const std::string& s) { return StrToValorEnum(ok, s, TabEventoMDFe); }

class RegistroEventos : public ::testing::Test {
protected:
    void SetUp() override {
        // Calling the start-up again is harmless; a kind the start-up registered already keeps its decoder,
        // which decodes as these do.
        InicializarSistemaFiscal();
        RegistrarStrToTpEvento(StrToTpEventoNFe, "NFe");
        RegistrarStrToTpEvento(StrToTpEventoMDFe, "MDFe");
    }
};

}  // namespace

TEST_F(RegistroEventos, SameCodeMeansWhatTheDocumentKindSays) {
    struct {
        const char* Codigo;
        const char* Documento;
        TpcnTpEvento Valor;
        bool ok;
    } Casos[] = {
        {"110112", "NFe", teCancSubst, true},
        {"110112", "mdfe", teEncerramento, true},
        {"110112", "MDFE", teEncerramento, true},
        {"110115", "MDFe", teInclusaoDFe, true},
        {"110116", "MDFe", tePagamentoOperacao, true},
        {"110117", "MDFe", teConfirmaServMDFe, true},
        {"110180", "nfe", teComprEntrega, true},
        {"110180", "MDFe", teNaoMapeado, false},  // not an MDF-e event: the decoder's first row
        {"-99999", "NFe", teNaoMapeado, true},
        {"", "NFe", teNaoMapeado, false},
    };
    for (const auto& c : Casos) {
        bool ok = !c.ok;
        EXPECT_EQ(StrToTpEventoPorDFe(ok, c.Codigo, c.Documento), c.Valor) << c.Codigo << " " << c.Documento;
        EXPECT_EQ(ok, c.ok) << c.Codigo << " " << c.Documento;
    }
}

TEST_F(RegistroEventos, EveryNFeAndMDFeCodeDecodesToItsKind) {
    auto Confere = [](const auto& Tabela, const char* Documento) {
        for (const auto& Linha : Tabela) {
            bool ok = false;
            EXPECT_EQ(StrToTpEventoPorDFe(ok, Linha.Texto, Documento), Linha.Valor) << Linha.Texto;
            EXPECT_TRUE(ok) << Linha.Texto;
            EXPECT_EQ(TpEventoToStr(Linha.Valor), Linha.Texto);  // and the kind writes the same code back
        }
    };
    Confere(TabEventoNFe, "NFe");
    Confere(TabEventoMDFe, "MDFe");
}

TEST_F(RegistroEventos, UnregisteredKindGivesNaoMapeadoAndLeavesOkAlone) {
    for (bool OkAntes : {true, false}) {
        bool ok = OkAntes;
        EXPECT_EQ(StrToTpEventoPorDFe(ok, "110111", "BPe"), teNaoMapeado);
        EXPECT_EQ(ok, OkAntes);
        ok = OkAntes;
        EXPECT_EQ(StrToTpEventoPorDFe(ok, "110111", ""), teNaoMapeado);
        EXPECT_EQ(ok, OkAntes);
    }
}

TEST_F(RegistroEventos, FirstRegistrationOfAKindWins) {
    RegistrarStrToTpEvento(
        [](bool& ok, const std::string&) {
            ok = true;
            return teGTV;
        },
        "TesteRegistro");
    RegistrarStrToTpEvento(
        [](bool& ok, const std::string&) {
            ok = true;
            return teCCe;
        },
        "testeREGISTRO");
    for (const char* Documento : {"testeregistro", "TesteRegistro", "TESTEREGISTRO"}) {
        bool ok = false;
        EXPECT_EQ(StrToTpEventoPorDFe(ok, "1", Documento), teGTV) << Documento;
        EXPECT_TRUE(ok);
    }
    // Only a to z are folded: other characters must match as they are.
    RegistrarStrToTpEvento(
        [](bool& ok, const std::string&) {
            ok = true;
            return teEPEC;
        },
        "Ação");
    bool ok = false;
    EXPECT_EQ(StrToTpEventoPorDFe(ok, "1", "aÇão"), teNaoMapeado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTpEventoPorDFe(ok, "1", "AçãO"), teEPEC);
    EXPECT_TRUE(ok);
}
