// The vehicle a CT-e's observations name, along the clerk's road: the carrier's plate changed in the carriers window
// between saves, the carrier picked with "..." or copied by "Gravar" as the company's own, then "GERAR CTE" to the
// fake authority. The document sent, its DACTE and the record name the vehicle the record holds, once.

#include <algorithm>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "EmissaoEnvioFixture.h"
#include "FakeAuthority.h"
#include "Schemas.h"
#include "SmtpPeerFixture.h"
#include "TestCertificates.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/Programa.h"
#include "app/base/JanelasVizinhas.h"
#include "app/cte/nota.h"
#include "app/mdfe/JanelasMdfe.h"
#include "app/registries/JanelasCadastros.h"
#include "app/registries/TRANSPORTADORAS.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "print/FerramentasPdf.h"

namespace {

// A vehicle of the carrier, as the carriers window holds it.
struct TVeiculo {
    const char *Placa, *Uf;
};
const TVeiculo Veiculos[] = {{"ABC1D23", "SP"}, {"DEF4G56", "MG"}, {"GHI7J89", "RJ"}};

std::string SemEspacos(std::string Texto) {
    std::erase_if(Texto, [](char c) { return c == ' ' || c == '\n'; });
    return Texto;
}

size_t Ocorrencias(const std::string& Texto, const std::string& Trecho) {
    size_t n = 0;
    for (size_t i = Texto.find(Trecho); i != std::string::npos; i = Texto.find(Trecho, i + 1)) ++n;
    return n;
}

// The CT-e issue's fixture on a program made as main() makes it: the carrier pick "..." is the carriers list of the
// MDF-e family, and the carriers window is the registry's.
class ObservacaoVeiculoEnviada : public EmissaoEnvio {
protected:
    ObservacaoVeiculoEnviada() {
        RegistrarJanelasCadastros();
        RegistrarJanelasMdfe();
    }
    ~ObservacaoVeiculoEnviada() override {
        for (const TJanelaInicial& j : JanelasIniciais()) RegistrarJanela(j.Classe, {});
    }

    // The carriers window opened over the main window, the carrier's "PLACA" and "UF VEICULO" typed over and
    // "&Gravar" clicked, the window left by "&Sair".
    void TrocarVeiculo(const TVeiculo& V) {
        QPointer<TFRMTRANSPORTADORAS> janela = new TFRMTRANSPORTADORAS(J().Sessao(), &J());
        janela->setWindowFlag(Qt::Window);
        janela->show();
        Digitar(janela->findChild<QLineEdit*>("edtUsuario"), V.Placa);
        Digitar(janela->findChild<QLineEdit*>("edtUltacesso"), V.Uf);
        ClicarComMouse(janela->findChild<QPushButton*>("btnGravar"));
        EXPECT_EQ(Contar("SELECT CONCAT(Usuario, ' ', Ultacesso) FROM transp"), std::string(V.Placa) + " " + V.Uf);
        ClicarComMouse(janela->findChild<QPushButton*>("btnSair"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return janela.isNull(); }));
    }
    // "GRAVAR" on the CT-e tab.
    void Gravar() {
        J().PageControl->setCurrentIndex(1);
        ClicarComMouse(J().BitBtn12);
    }
};

// Row by row: the road that fills the vehicle (the pick, or the company's own carrier copied by "Gravar"), how many
// times the carrier's plate changes after the first save, and the clerk's own observations (none: the save's text
// alone). Each save that meets another plate replaces the text an earlier save added for the plate before.
TEST_F(ObservacaoVeiculoEnviada, NomeiaOVeiculoDoRegistroUmaVez) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TFakeAuthority autoridade;
    TPeerSmtp smtp({"--auth", "accept", "--lifetime", "900"});
    const struct {
        bool Escolhida;  // picked with "..."; otherwise the company's own carrier
        int Trocas;
        const char* DoAtendente;
    } casos[] = {
        {true, 1, "Entregar na doca 3 com agendamento"},
        {true, 2, "Entregar na doca 3 com agendamento"},
        {true, 1, ""},
        {true, 2, ""},
        {false, 1, "Entregar na doca 3 com agendamento"},
        {false, 2, "Entregar na doca 3 com agendamento"},
        {false, 1, ""},
        {false, 2, ""},
    };
    int nfe = 300;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Escolhida ? "escolhida com ..." : "a da empresa") + ", " + std::to_string(c.Trocas) +
                     " troca(s), \"" + c.DoAtendente + "\"");
        Executar("DELETE FROM transp");
        const TVeiculo& primeiro = Veiculos[0];
        Executar(std::string("INSERT INTO transp (CodEmp, CNPJ, Nome, Usuario, Ultacesso, Contato) VALUES (1, '") +
                 (c.Escolhida ? "99888777000166" : CnpjEmpresa) + "', 'TRANSPORTES DO VEICULO', '" + primeiro.Placa +
                 "', '" + primeiro.Uf + "', '12345678')");
        NovoPeloEditor(nfe++);
        if (*c.DoAtendente) Digitar(J().DBMemo3, c.DoAtendente);
        if (c.Escolhida) EscolherTransportadora();
        Gravar();
        const std::string primeiraObservacao = std::string(c.DoAtendente) + " Placa Veiculo ABC1D23 SP";
        EXPECT_EQ(Coluna(numero_, "OPCIONAL"), primeiraObservacao);
        for (int i = 1; i <= c.Trocas; ++i) {
            TrocarVeiculo(Veiculos[i]);
            if (c.Escolhida) EscolherTransportadora();
            Gravar();
        }
        const TVeiculo& atual = Veiculos[c.Trocas];
        const std::string texto = std::string("Placa Veiculo ") + atual.Placa + " " + atual.Uf;
        const std::string esperada = std::string(c.DoAtendente) + " " + texto;
        EXPECT_EQ(Coluna(numero_, "PlacaVeiculo") + " " + Coluna(numero_, "UFveiculo"),
                  std::string(atual.Placa) + " " + atual.Uf);
        EXPECT_EQ(Coluna(numero_, "OPCIONAL"), esperada);

        Configurar(autoridade, smtp, CertificadoTeste("a1.pfx"));
        RelogioNoPresente();
        prompter_.EsperarMensagem("Email eviado ao cliente com sucesso.");
        Emitir();
        ASSERT_EQ(Coluna(numero_, "Enviada"), "1");
        EXPECT_EQ(Coluna(numero_, "OPCIONAL"), esperada);

        // The document the authority received.
        std::string enviado;
        for (const auto& p : autoridade.Requisicoes())
            if (p.Corpo.find("<enviCTe") != std::string::npos && p.Corpo.find(ChaveDoRegistro()) != std::string::npos)
                enviado = ExtrairDocumentoXML(p.Corpo, "CTe", cte::NAME_SPACE_CTE);
        ASSERT_FALSE(enviado.empty());
        const std::string xObs = TextoDaTagXml(enviado, "xObs");
        EXPECT_EQ(xObs, *c.DoAtendente ? esperada : texto);
        EXPECT_EQ(Ocorrencias(enviado, "Placa Veiculo"), 1u) << xObs;

        // The DACTE, read back from its PDF (pdftotext breaks the observations where the box wraps them).
        const std::string dacte = SemEspacos(TextoPdf(PastaCTe() + numero_ + ".PDF"));
        EXPECT_NE(dacte.find(SemEspacos(esperada)), std::string::npos);
        EXPECT_EQ(Ocorrencias(dacte, "PlacaVeiculo"), 1u);
        for (const TVeiculo& v : Veiculos)
            if (&v != &atual) EXPECT_EQ(dacte.find(v.Placa), std::string::npos) << v.Placa;
    }
}

}  // namespace
