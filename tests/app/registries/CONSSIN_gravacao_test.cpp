#include "app/registries/CONSSIN_gravacao.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "CadastrosFixture.h"
#include "app/dados/EmpresaConectada.h"
#include "platform/rtl/TextUtil.h"

namespace {

class GravacaoContribuinte : public CadastrosTeste {
protected:
    static TRegistroContribuinte Contribuinte(const std::string& IE) {
        TRegistroContribuinte r;
        r.CNPJ = "12.345.678/0001-95";
        r.CNPJLido = " 12.345.678/0001-95";
        r.IE = IE;
        r.Nome = "AÇÃO CARGAS LTDA";
        r.Cidade = "BELO HORIZONTE";
        r.Estado = "MG";
        r.CEP = "01001-000";
        r.CEPLido = "01.001-000";
        r.Fone = "(31) 3222-1000";
        r.Regime = "SN";
        r.CodEstado = "31";
        r.CodCidade = "3106200";
        return r;
    }
};

// A taxpayer read with masks reaches every table the lookup fills with the digits alone, from a page and from the
// web service alike; a state registration without digits keeps its letters, in capitals.
TEST_F(GravacaoContribuinte, NumerosGuardadosComoDigitos) {
    const struct {
        std::string_view Modo;
        const char* DataSet;
        const char* Fone;
    } destinos[] = {
        {ModoClientes, "tblclientes", "Telefone"},
        {ModoTransportadoras, "qtransp", "Telefone"},
        {ModoMatriz, DataSetCadastroEmpresas, "Fax"},
    };
    const struct {
        const char* IE;
        const char* IEGuardada;
    } inscricoes[] = {{"062.123.456/0001", "0621234560001"}, {"isento", "ISENTO"}};
    for (const TVarianteCadastro variante : {TVarianteCadastro::Pagina, TVarianteCadastro::Consulta})
        for (const auto& i : inscricoes)
            for (const auto& d : destinos) {
                SCOPED_TRACE(std::string(d.Modo) + " " + i.IE + (variante == TVarianteCadastro::Pagina ? " page" : ""));
                TDataSet& t = DataSet(d.DataSet);
                if (!t.Active()) t.Open();
                EXPECT_EQ(GravarContribuinte(modulo_, d.Modo, variante, Contribuinte(i.IE)), TResultadoGravacao::Novo);
                EXPECT_EQ(t.FieldByName("CNPJ").AsString(), "12345678000195");
                EXPECT_EQ(t.FieldByName("InscEstadual").AsString(), i.IEGuardada);
                EXPECT_EQ(t.FieldByName("Cep").AsString(), "01001000");
                EXPECT_EQ(t.FieldByName(d.Fone).AsString(), "3132221000");
                t.Cancel();
            }
}

// A row stored with a masked document before is found by its digits, and takes the digits.
TEST_F(GravacaoContribuinte, DocumentoComMascaraAchaALinha) {
    Banco().Executar("INSERT INTO transp (CNPJ, Nome) VALUES ('12.345.678/0001-95', 'ANTIGA')");
    TDataSet& t = DataSet("qtransp");
    t.Open();
    EXPECT_EQ(
        GravarContribuinte(modulo_, ModoTransportadoras, TVarianteCadastro::Consulta, Contribuinte("062.123.456/0001")),
        TResultadoGravacao::Existente);
    EXPECT_EQ(t.State(), TDataSetState::dsEdit);
    EXPECT_EQ(t.FieldByName("CNPJ").AsString(), "12345678000195");
    EXPECT_EQ(t.FieldByName("Nome").AsString(), "AÇÃO CARGAS LTDA");
    t.Cancel();
}

// Alphanumeric CNPJs are compared whole: another company whose CNPJ has the same digits is no match (a new row is
// started, keeping the letters), while the row of the same CNPJ is found from its masked form in small letters.
TEST_F(GravacaoContribuinte, CNPJAlfanumericoComparadoInteiro) {
    const struct {
        std::string_view Modo;
        const char *Tabela, *DataSet;
        TBancoTemporario& Banco;
    } destinos[] = {
        {ModoClientes, "clientes", "tblclientes", empresa_},
        {ModoTransportadoras, "transp", "qtransp", empresa_},
        {ModoMatriz, "empresa", DataSetCadastroEmpresas, empresas_},
    };
    for (const TVarianteCadastro variante : {TVarianteCadastro::Pagina, TVarianteCadastro::Consulta})
        for (const auto& d : destinos) {
            SCOPED_TRACE(std::string(d.Modo) + (variante == TVarianteCadastro::Pagina ? " page" : ""));
            TConexaoBanco& banco = d.Banco.Conexao();
            banco.Executar(std::string("INSERT INTO ") + d.Tabela + " (CNPJ, Nome) VALUES ('12AAA34501FA35', 'OUTRA')");
            TDataSet& t = DataSet(d.DataSet);
            t.Close();
            t.Open();
            TRegistroContribuinte r = Contribuinte("isento");
            r.CNPJ = r.CNPJLido = "12.abc.345/01de-35";
            EXPECT_EQ(GravarContribuinte(modulo_, d.Modo, variante, r), TResultadoGravacao::Novo);
            EXPECT_EQ(t.State(), TDataSetState::dsInsert);
            EXPECT_EQ(t.FieldByName("CNPJ").AsString(), "12ABC34501DE35");
            t.Cancel();

            banco.Executar(std::string("INSERT INTO ") + d.Tabela + " (CNPJ, Nome) VALUES ('12ABC34501DE35', 'MESMA')");
            t.Close();
            t.Open();
            EXPECT_EQ(GravarContribuinte(modulo_, d.Modo, variante, r), TResultadoGravacao::Existente);
            EXPECT_EQ(t.FieldByName("CNPJ").AsString(), "12ABC34501DE35");
            t.Cancel();
            EXPECT_EQ(t.FieldByName("Nome").AsString(), "MESMA");
            banco.Executar(std::string("DELETE FROM ") + d.Tabela + " WHERE CNPJ LIKE '12A%'");
        }
}

// The web service's name, street, number, complement, district and city (60 characters each, as the CT-e and MDF-e
// carry the issuer's) reach a new company row whole, as they reach a client or a carrier, and the row posts.
TEST_F(GravacaoContribuinte, EmpresaGuardaOEnderecoInteiro) {
    const std::string sessenta = "Transportadora e Distribuidora Mineira de Calçados Ação Ltda";
    ASSERT_EQ(Utf8Length(sessenta), 60u);
    const std::pair<const char*, std::string TRegistroContribuinte::*> colunas[] = {
        {"Nome", &TRegistroContribuinte::Nome},     {"Endereco", &TRegistroContribuinte::Endereco},
        {"Num", &TRegistroContribuinte::Numero},    {"Complemento", &TRegistroContribuinte::Complemento},
        {"Bairro", &TRegistroContribuinte::Bairro}, {"Cidade", &TRegistroContribuinte::Cidade},
    };
    for (const std::string& valor : {sessenta, std::string("Rua A")}) {
        SCOPED_TRACE(valor);
        TRegistroContribuinte r = Contribuinte("isento");
        for (const auto& [coluna, membro] : colunas) r.*membro = valor;
        TDataSet& t = DataSet(DataSetCadastroEmpresas);
        t.Close();
        t.Open();
        ASSERT_EQ(GravarContribuinte(modulo_, ModoMatriz, TVarianteCadastro::Consulta, r), TResultadoGravacao::Novo);
        for (const char* exigido : {"Permitir", "Contabilidade"}) t.FieldByName(exigido).SetAsString("0");
        t.Post();  // as the companies window stores it
        for (const auto& [coluna, membro] : colunas) {
            const auto linhas = empresas_.Conexao().Consultar(std::string("SELECT `") + coluna +
                                                              "` FROM empresa WHERE CNPJ = '12345678000195'");
            ASSERT_EQ(linhas.size(), 1u) << coluna;
            EXPECT_EQ(linhas[0][0].toString().toStdString(), valor) << coluna;
        }
        empresas_.Conexao().Executar("DELETE FROM empresa WHERE CNPJ = '12345678000195'");
    }
}

}  // namespace
