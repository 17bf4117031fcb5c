#include "app/cte/registro/TotaisCTe.h"

#include <QDate>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/base/ArquivosEstacao.h"
#include "platform/rtl/Excecoes.h"

namespace {

class TotaisCTe : public RegistroCTe {
protected:
    TotaisCTe() {
        GravarNota(chave::DADOSSIMPLES, "Optante pelo Simples Nacional - Ação");
        GravarNota(chave::DADOSPRESUMIDO, "ICMS pelo lucro presumido");
        Inserir("transp", {{"CNPJ", CnpjEmpresa},
                           {"Nome", "Transportes Ação"},
                           {"Usuario", "ABC1D23"},
                           {"Ultacesso", "MG"},
                           {"Contato", "ANTT 123"}});
    }
    double Valor(const std::string& Numero, const std::string& Coluna) { return ColunaNota(Numero, Coluna).toDouble(); }
    std::string Texto(const std::string& Numero, const std::string& Coluna) {
        return ColunaNota(Numero, Coluna).toString().toStdString();
    }
    // The lines of the record in insertion order: key, MDF-e flags.
    std::vector<std::string> Linhas(const std::string& Numero) {
        std::vector<std::string> linhas;
        for (const auto& l :
             Consultar("SELECT `Cor`, `mdfeenviado`, `incluidomdfe` FROM `itensnota` WHERE `NumNota` = ? "
                       "ORDER BY `ITEM`",
                       {QString::fromStdString(Numero)}))
            linhas.push_back(l[0].toString().right(3).toStdString() + " " + l[1].toString().toStdString() +
                             l[2].toString().toStdString());
        return linhas;
    }
};

// Only "SIMPLES" and "PRESUMIDO" compute; carrier, plate and finance follow in every regime.
TEST_F(TotaisCTe, PorRegime) {
    GravarTipo(chave::FINANCEIRO, "NF");
    struct Caso {
        const char *regime, *numero;
        std::vector<std::string> linhas;
        double total, base, icms;
        const char *volumes, *pesoBruto, *pesoLiquido, *opcional;
    };
    const Caso casos[] = {
        // The two adjacent lines without a key go; three lines of 0.004 add up to nothing. The lines a manifest
        // holds keep their flags.
        {"SIMPLES",
         "20",
         {"001 11", "004 11", "005 11"},
         0,
         0,
         0,
         "4",
         "5,25",
         "3",
         "Optante pelo Simples Nacional - Ação Placa Veiculo ABC1D23 MG"},
        // Every line stays with its flags; ICMS at 12% of the total.
        {"PRESUMIDO",
         "21",
         {"001 11", " 11", " 11", "004 11", "005 11"},
         7.01,
         7.01,
         0.84,
         "6",
         "8,25",
         "5",
         "ICMS pelo lucro presumido Placa Veiculo ABC1D23 MG"},
        // The values the record has stay.
        {"SIMPLES EX LIMITE",
         "22",
         {"001 11", " 11", " 11", "004 11", "005 11"},
         99,
         5,
         7,
         "9",
         "9,9",
         "8",
         "anterior Placa Veiculo ABC1D23 MG"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regime);
        GravarNota(chave::TIPONOTA, c.regime);
        NovoRegistro(c.numero,
                     {{"ValorTotalNOTA", 99.0},
                      {"BaseCalcICMS", 5.0},
                      {"ValorICMS", 7.0},
                      {"Quantidade", "9"},
                      {"PesoBruto", "9,9"},
                      {"PesoLiquido", "8"},
                      {"OPCIONAL", "anterior"},
                      {"TipoDocFisc", "0"},
                      {"mdfeenviado", "1"}},
                     {{},
                      {{"Cor", ""}, {"ValorUnit", 5.005}},
                      {{"Cor", ""}, {"ValorUnit", 2.0}},
                      {},
                      {{"Qte", 2.0}, {"QteComprada", "2,25"}}});
        J().GravarCTe();
        EXPECT_EQ(J().regime, c.regime);
        EXPECT_EQ(Linhas(c.numero), c.linhas);
        EXPECT_DOUBLE_EQ(Valor(c.numero, "ValorTotalNOTA"), c.total);
        EXPECT_DOUBLE_EQ(Valor(c.numero, "BaseCalcICMS"), c.base);
        EXPECT_DOUBLE_EQ(Valor(c.numero, "ValorICMS"), c.icms);
        EXPECT_EQ(Texto(c.numero, "Quantidade"), c.volumes);
        EXPECT_EQ(Texto(c.numero, "PesoBruto"), c.pesoBruto);
        EXPECT_EQ(Texto(c.numero, "PesoLiquido"), c.pesoLiquido);
        EXPECT_EQ(Texto(c.numero, "OPCIONAL"), c.opcional);
        EXPECT_EQ(Texto(c.numero, "Transportador"), "Transportes Ação");
        EXPECT_EQ(Texto(c.numero, "TipoDocFisc"), "1");
        EXPECT_EQ(Texto(c.numero, "mdfeenviado"), "0");
        const auto movimento =
            Consultar("SELECT `ValorTotalNOTA` FROM `lancbanco` WHERE `NotaFiscal` = ?", {QString(c.numero)});
        ASSERT_EQ(movimento.size(), 1u);
        EXPECT_DOUBLE_EQ(movimento[0][0].toDouble(), c.total);
    }
}

// Whatever the regime, a line no manifest holds is listed by the MDF-e desk after the save (a flag still empty
// becomes "0"), and a line a manifest holds keeps its flags and stays out of the list, "SIMPLES" included. Lines:
// flags empty; held by a manifest; "0" and "1" (its manifest closed); "0" and empty.
TEST_F(TotaisCTe, MarcasMdfePorRegime) {
    const std::vector<TColunas> linhas = {{{"mdfeenviado", QVariant()}, {"incluidomdfe", QVariant()}},
                                          {},
                                          {{"mdfeenviado", "0"}, {"incluidomdfe", "1"}},
                                          {{"mdfeenviado", "0"}, {"incluidomdfe", QVariant()}}};
    const struct {
        const char *regime, *numero;
        std::vector<std::string> linhas;
    } casos[] = {
        {"SIMPLES", "40", {"001 00", "002 11", "003 00", "004 00"}},
        {"PRESUMIDO", "41", {"001 00", "002 11", "003 01", "004 00"}},
        {"SIMPLES EX LIMITE", "42", {"001 00", "002 11", "003 01", "004 00"}},
        {"NORMAL", "43", {"001 00", "002 11", "003 01", "004 00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regime);
        GravarNota(chave::TIPONOTA, c.regime);
        NovoRegistro(c.numero, {}, linhas);
        J().GravarCTe();
        EXPECT_EQ(Linhas(c.numero), c.linhas);
        // The MDF-e desk's list of the lines not yet in a manifest.
        std::vector<std::string> listadas;
        for (const auto& l : Consultar("SELECT `Cor` FROM `itensnota` WHERE `mdfeenviado`=0 AND `NumNota` = ? "
                                       "ORDER BY `ITEM`",
                                       {QString(c.numero)}))
            listadas.push_back(l[0].toString().right(3).toStdString());
        EXPECT_EQ(listadas, (std::vector<std::string>{"001", "003", "004"}));
    }
}

// Under "PRESUMIDO" an empty ICMS rate (a sender brought from an NF-e, a picker that left it) is a rate of zero;
// a malformed one stops the save naming the rate by its caption.
TEST_F(TotaisCTe, AliquotaVaziaEZero) {
    GravarNota(chave::TIPONOTA, "PRESUMIDO");
    NovoRegistro("30", {{"ALIQICMS", ""}, {"ValorICMS", 7.0}}, {{{"ValorUnit", 100.0}}});
    J().GravarCTe();
    EXPECT_DOUBLE_EQ(Valor("30", "ValorICMS"), 0);
    EXPECT_GT(Valor("30", "BaseCalcICMS"), 0);

    NovoRegistro("31", {{"ALIQICMS", "doze"}, {"ValorICMS", 7.0}}, {{{"ValorUnit", 100.0}}});
    try {
        J().GravarCTe();
        ADD_FAILURE() << "a malformed rate saved";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Alíquota de ICMS do CT-e não é um número: 'doze'.");
    }
    EXPECT_DOUBLE_EQ(Valor("31", "ValorICMS"), 7);
}

// Each line's amounts are rounded to cents before they are added; other expenses enter with three places and the
// total is rounded again; discounts beyond the total make the net value negative.
TEST_F(TotaisCTe, ValoresDoSimples) {
    GravarNota(chave::TIPONOTA, "SIMPLES");
    struct Caso {
        const char* numero;
        QVariant outras, descontos;
        std::vector<TColunas> linhas;
        double total, liquido, carga, pis, cofins;
    };
    const Caso casos[] = {
        {"30", 0.0, QVariant(), {{}, {}, {}}, 0, 0, 300, 0, 0},
        {"31", 10.0005, 0.0, {{}}, 10, 10, 100, 0, 0},
        {"32",
         0.0,
         12.5,
         {{{"ValorUnit", 1.005}, {"ValorTotal", 100.005}, {"VALORPIS", 0.015}, {"VALORCONFINS", 0.004}},
          {{"ValorUnit", 2.0}, {"ValorTotal", 50.0}, {"VALORPIS", 0.015}, {"VALORCONFINS", 1.0}}},
         3.01,
         -9.49,
         150.01,
         0.04,
         1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        NovoRegistro(c.numero, {{"OutrasDespesas", c.outras}, {"V25", c.descontos}}, c.linhas);
        J().GravarCTe();
        EXPECT_DOUBLE_EQ(Valor(c.numero, "ValorTotalNOTA"), c.total);
        EXPECT_DOUBLE_EQ(Valor(c.numero, "ValorTotalProdutos"), c.liquido);
        EXPECT_DOUBLE_EQ(Valor(c.numero, "VL_NT"), c.carga);
        EXPECT_DOUBLE_EQ(Valor(c.numero, "VALORPIS"), c.pis);
        EXPECT_DOUBLE_EQ(Valor(c.numero, "VALORCONFINS"), c.cofins);
        for (const char* coluna : {"V25", "VT25", "VT18", "ValorTotalIPI"}) {
            SCOPED_TRACE(coluna);
            EXPECT_FALSE(ColunaNota(c.numero, coluna).isNull());
        }
        EXPECT_DOUBLE_EQ(Valor(c.numero, "V25"), c.descontos.toDouble());
    }
}

}  // namespace
