// "Gerar MDFe" on a manifest holding a value the layout cannot take: refused before the manifest is generated, its
// key kept or anything sent, naming the desk's box and the layout's limit; stored plates go normalised.

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <QPushButton>

#include "EmissaoMdfeFixture.h"
#include "FakeAuthority.h"
#include "Schemas.h"
#include "SmtpPeerFixture.h"
#include "app/mdfe/MDFENEW.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/TextUtil.h"

namespace valores_manifesto_test {

namespace {

namespace fs = std::filesystem;

// A text of exactly Caracteres characters, accented.
std::string Largo(const std::string& Inicio, size_t Caracteres) {
    std::string texto = Inicio;
    while (Utf8Length(texto) < Caracteres) texto += "ÇÃO";
    return Utf8Prefixo(texto, Caracteres);
}

// The manifest XML files written in the folder.
std::vector<std::string> ArquivosMdfe(const std::string& Pasta) {
    std::vector<std::string> arquivos;
    if (!fs::exists(Pasta)) return arquivos;
    for (const auto& f : fs::directory_iterator(Pasta)) arquivos.push_back(f.path().filename().string());
    return arquivos;
}

using ValoresManifesto = EmissaoMdfe;

// Each value the layout cannot take, alone: the refusal names its box and limit, the manifest's key column stays
// as it was, no XML is written and nothing reaches the authority.
TEST_F(ValoresManifesto, RecusadosAntesDaChave) {
    const std::string condutor = Largo("JOSE DA SILVA ", 61);
    const std::string cidade = Largo("SANTA BARBARA DO OESTE ", 61);
    const struct {
        const char* Nome;
        std::string Sql;
        std::string Linha;
    } casos[] = {
        {"condutor com 61 caracteres", "UPDATE `mdfe_veiculo` SET `nomecondutor` = '" + condutor + "'",
         "\"Condutor\" do veículo: \"" + condutor + "\" tem 61 caracteres, e o MDF-e leva de 2 a 60"},
        {"cidade de descarga com 61 caracteres",
         "UPDATE `mdfe_mun_descarga` SET `municipio` = '" + cidade + "' WHERE `CODMUN` = '3545803'",
         "\"Cidade Descarga\": \"" + cidade + "\" tem 61 caracteres, e o MDF-e leva de 2 a 60"},
        {"CNPJ no CPF do condutor", "UPDATE `mdfe_veiculo` SET `cpfcondutor` = '11.222.333/0001-81'",
         "\"CPF Condutor\" do veículo: \"11222333000181\" tem 14 algarismos (é um CNPJ), e o MDF-e leva o CPF do "
         "condutor, com 11 algarismos"},
        {"placa de 8", "UPDATE `mdfe_veiculo` SET `placa` = 'ABC-12345'",
         "\"Placa\" do veículo: \"ABC12345\" tem 8 caracteres, e a placa do MDF-e leva no máximo 7 letras e "
         "algarismos, como ABC1234 ou ABC1D23"},
        {"placa de reboque de 8",
         "INSERT INTO `mdfe_reboque` (`num_mdfe`, `op1`, `tara`, `capacidadekg`, `capacidadem3`, `uf`, `tiporodado`) "
         "VALUES ('1', 'xyz-98765', '5000', '10000', '30', 'MG', 'tcAberta')",
         "\"Placa\" do reboque: \"XYZ98765\" tem 8 caracteres, e a placa do MDF-e leva no máximo 7 letras e "
         "algarismos, como ABC1234 ou ABC1D23"},
    };
    TFakeAuthority autoridade;
    const std::vector<std::string> manifesto = Manifesto1();
    // Each case on the fixture's manifest as it was made.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Atualizar(c.Sql);
        Escolher();
        ConfigurarAutoridade(autoridade);
        prompter_.EsperarErro("O MDF-e 1 não foi gerado nem enviado: o MDF-e não leva estes valores da tela.\n- " +
                              c.Linha + ".\nCorrija-os e clique de novo em \"Gerar MDFe\".");
        Clicar(M().btnGerarMdfe);
        EXPECT_EQ(Manifesto1(), manifesto);
        EXPECT_EQ(ArquivosMdfe(PastaMdfe()), std::vector<std::string>{});
        EXPECT_TRUE(autoridade.Requisicoes().empty());
        EXPECT_EQ(M().ROZuMDFe1().Manifestos().Count(), 0);
        Atualizar("DELETE FROM `mdfe_reboque`");
        Atualizar("DELETE FROM `mdfe_veiculo`");
        Atualizar("DELETE FROM `mdfe_mun_descarga`");
        Atualizar("DELETE FROM `mdfe_uf_percurso`");
        Atualizar("DELETE FROM `mdfe_localcarga`");
        Atualizar("DELETE FROM `mdfe_nfs`");
        Atualizar("DELETE FROM `mdfe`");
        chaves_.clear();
        Preparar();
    }
}

// Plates stored as people write them go into the manifest as the layout takes them: the traction vehicle's, the
// transport unit's of each CT-e and the trailer's; the rows keep theirs.
TEST_F(ValoresManifesto, PlacasGuardadasVaoNormalizadas) {
    if (PastaSchemasMDFe().empty()) GTEST_SKIP() << "The official MDF-e schema package is missing.";
    Atualizar("UPDATE `mdfe_veiculo` SET `placa` = 'abc-1d23'");
    Atualizar(
        "INSERT INTO `mdfe_reboque` (`num_mdfe`, `op1`, `tara`, `capacidadekg`, `capacidadem3`, `uf`, "
        "`tiporodado`) VALUES ('1', 'xyz 9876', '5000', '10000', '30', 'MG', 'tcAberta')");
    Escolher();
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept"});
    Configurar(autoridade, smtp);
    prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
    Clicar(M().btnGerarMdfe);
    const auto envios = PedidosDaAcao(autoridade, "mdfeRecepcaoLote");
    ASSERT_EQ(envios.size(), 1u);
    std::vector<std::string> placas;
    const std::regex placa("<(placa|idUnidTransp)>([^<]*)</");
    for (std::sregex_iterator i(envios[0].Corpo.begin(), envios[0].Corpo.end(), placa), fim; i != fim; ++i)
        placas.push_back((*i)[1].str() + " " + (*i)[2].str());
    EXPECT_EQ(placas, (std::vector<std::string>{"placa ABC1D23", "placa XYZ9876", "idUnidTransp ABC1D23",
                                                "idUnidTransp ABC1D23"}));
    EXPECT_EQ(Manifesto1()[2], "1");
    EXPECT_EQ(Consultar("SELECT `placa` FROM `mdfe_veiculo`"), (std::vector<std::vector<std::string>>{{"abc-1d23"}}));
    EXPECT_EQ(Consultar("SELECT `op1` FROM `mdfe_reboque`"), (std::vector<std::vector<std::string>>{{"xyz 9876"}}));
}

}  // namespace

}  // namespace valores_manifesto_test
