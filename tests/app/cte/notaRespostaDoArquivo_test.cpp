// A processed CT-e file records in its record what its protocol's status says, on every road that takes one: the
// authorization (100, 150) as authorized, the denial of the use (110, 301, 302) as "GERAR CTE" records a denial, any
// other status as nothing, told to the clerk.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "FakeAuthority.h"
#include "ServicosFiscaisFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/ListasArquivos.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/mdfe/JanelasMdfe.h"
#include "app/mdfe/locnotas.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "print/FerramentasPdf.h"

namespace {

enum class TRegistrado { Autorizado, Denegado, Nada };

struct TStatus {
    int cStat;
    const char* xMotivo;
    TRegistrado Registrado;
};

const TStatus Status[] = {
    {100, "Autorizado o uso do CT-e", TRegistrado::Autorizado},
    {150, "Autorizado o uso do CT-e, autorização fora de prazo", TRegistrado::Autorizado},
    {110, "Uso Denegado", TRegistrado::Denegado},
    {301, "Uso Denegado: Irregularidade fiscal do emitente", TRegistrado::Denegado},
    {302, "Uso Denegado: Irregularidade fiscal do tomador", TRegistrado::Denegado},
    {204, "Rejeição: Duplicidade de CT-e", TRegistrado::Nada},
};

constexpr const char* ProtocoloDoArquivo = "131300000000008";

// The record of CT-e 8 (series 1, 30/09/2030) unsent, and its processed file whose protocol carries each status.
class RespostaDoArquivo : public ServicosFiscais {
protected:
    RespostaDoArquivo() { RegistrarJanelasMdfe(); }

    // The file of CT-e 8 whose protCTe gives S, alone in a folder of its own; its key in chave_.
    std::string Arquivo(const TStatus& S) {
        const std::string pasta = estacao_.Base() + "/respostas/" + std::to_string(S.cStat) + "/";
        std::filesystem::create_directories(pasta);
        const std::string arquivo = pasta + "8-cte.xml";
        chave_ = GravarCTe(arquivo, 8, ProtocoloDoArquivo, [](cte::TCTe& C) {
            C.ide.serie = 1;
            C.ide.dhEmi = EncodeDateTime(2030, 9, 30, 9, 0, 0);
        });
        std::string xml = LerArquivoBytes(arquivo);
        const std::string autorizado = "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>";
        const size_t onde = xml.find(autorizado);
        EXPECT_NE(onde, std::string::npos);
        xml.replace(onde, autorizado.size(),
                    "<cStat>" + std::to_string(S.cStat) + "</cStat><xMotivo>" + S.xMotivo + "</xMotivo>");
        GravarArquivoTexto(arquivo, xml);
        return arquivo;
    }

    // The record unsent, shown; or none.
    void Registro(bool Existe) {
        Executar("DELETE FROM `itensnota`");
        Executar("DELETE FROM `notassai`");
        if (Existe)
            NovoRegistro(
                "8",
                {{"Serie", "1"}, {"Enviada", 0}, {"denegada", QVariant()}, {"Chave_acesso", ""}, {"Protocolo", ""}},
                {{}});
        else
            Nota().Refresh();
    }

    // "Enviada|denegada|Chave_acesso|Protocolo" of the record, a flag not set read as 0.
    std::string Situacao() {
        const auto linhas = Consultar(
            "SELECT `Enviada`, `denegada`, `Chave_acesso`, `Protocolo` FROM `notassai` WHERE `NotaFiscal` = '8'");
        if (linhas.size() != 1) return "registros: " + std::to_string(linhas.size());
        const auto marca = [](const QVariant& V) { return V.toString().trimmed() == "1" ? "1" : "0"; };
        return std::string(marca(linhas[0][0])) + "|" + marca(linhas[0][1]) + "|" +
               linhas[0][2].toString().toStdString() + "|" + linhas[0][3].toString().toStdString();
    }

    std::string Esperada(const TStatus& S, const std::string& Protocolo) {
        switch (S.Registrado) {
            case TRegistrado::Autorizado:
                return "1|0|" + chave_ + "|" + Protocolo;
            case TRegistrado::Denegado:
                return "1|1|" + chave_ + "|" + Protocolo;
            case TRegistrado::Nada:
                break;
        }
        return "0|0||";
    }

    std::vector<std::string> Lista() {
        std::vector<std::string> itens;
        for (int i = 0; i < J().ListBox1->count(); ++i) itens.push_back(J().ListBox1->item(i)->text().toStdString());
        return itens;
    }

    // The IMPORTAR CTE tab shown on the folder of Arquivo.
    void AbaImportar(const std::string& Arquivo) {
        for (int i = 0; i < J().PageControl->count(); ++i)
            if (J().PageControl->widget(i)->isAncestorOf(J().BitBtn54)) J().PageControl->setCurrentIndex(i);
        J().DirectoryListBox1->DefinirPasta(std::filesystem::path(Arquivo).parent_path().string());
    }

    std::string chave_;
    TComServicoGravador impressao_;
};

// "Pegar chave de acesso no xml" of the editor and of the MDF-e search window: each status through both.
TEST_F(RespostaDoArquivo, PegarChave) {
    std::unique_ptr<QWidget> busca(CriarJanela("Tfrmlocnotas", "Localizar Notas", &J()));
    auto* localizar = dynamic_cast<Tfrmlocnotas*>(busca.get());
    ASSERT_NE(localizar, nullptr);
    const std::pair<const char*, std::function<void()>> botoes[] = {
        {"the editor's Pegar chave", [&] { ClicarComMouse(J().BitBtn48); }},
        {"the MDF-e search window's Pegar chave",
         [&] {
             localizar->show();
             ClicarComMouse(localizar->btnPegarChave);
             localizar->hide();
         }},
    };
    for (const TStatus& s : Status) {
        SCOPED_TRACE(s.cStat);
        const std::string arquivo = Arquivo(s);
        for (const auto& [nome, clicar] : botoes) {
            SCOPED_TRACE(nome);
            Registro(true);
            prompter_.EsperarArquivo("Selecione a CTE", arquivo);
            if (s.Registrado == TRegistrado::Denegado)
                prompter_.EsperarMensagem("O arquivo " + arquivo + " traz a denegação do uso do CT-e 8 pela SEFAZ " +
                                          "(protocolo " + ProtocoloDoArquivo +
                                          "): o registro foi marcado com o uso denegado.");
            if (s.Registrado == TRegistrado::Nada)
                prompter_.EsperarMensagem("O arquivo " + arquivo + " traz a resposta 204 - " + s.xMotivo +
                                          " da SEFAZ, que não autoriza nem denega o uso do CT-e 8; o registro não foi "
                                          "alterado.");
            clicar();
            EXPECT_EQ(Situacao(), Esperada(s, ProtocoloDoArquivo));
        }
    }
}

// "REIMPRIMIR" records what the authority's answer to the query of the file's key says: its authorization, asking
// about the insurance copy; its denial, saying so; another status, nothing, saying which.
TEST_F(RespostaDoArquivo, Reimprimir) {
    for (const TStatus& s : Status) {
        SCOPED_TRACE(s.cStat);
        const std::string arquivo = Arquivo(Status[0]);
        autoridade_.DefinirRegras(nlohmann::json::array(
            {RegraDaAcao("cteConsultaCT", {{"protocolo", {{"cStat", s.cStat}, {"xMotivo", s.xMotivo}}}})}));
        Registro(true);
        prompter_.EsperarArquivo("Selecione a CTE", arquivo);
        switch (s.Registrado) {
            case TRegistrado::Autorizado:
                prompter_.EsperarConfirmacao("DESEJA REENVIAR XML PARA AVERBACAO?", false);
                break;
            case TRegistrado::Denegado:
                prompter_.EsperarMensagemIniciada("A SEFAZ denegou o uso do CT-e 8 (chave " + chave_ + ", protocolo ");
                break;
            case TRegistrado::Nada:
                prompter_.EsperarMensagemIniciada(
                    "A SEFAZ não dá o CT-e 8 do arquivo escolhido como autorizado nem como denegado (204 - " +
                    std::string(s.xMotivo) + "). O DACTE foi impresso, e nada foi gravado no CT-e 8.");
                break;
        }
        ClicarComMouse(J().BitBtn14);
        J().ExecutorFiscal().AguardarTermino();
        const std::string protocolo = J().ROZuCTe1().Conhecimentos().Items(0).CTe.procCTe.nProt;
        if (s.Registrado != TRegistrado::Nada) {
            EXPECT_EQ(protocolo.size(), 15u) << protocolo;
            EXPECT_NE(protocolo, ProtocoloDoArquivo);  // the query's, not the file's
        }
        EXPECT_EQ(Situacao(), Esperada(s, protocolo));
        if (s.Registrado == TRegistrado::Denegado) {
            ASSERT_FALSE(prompter_.Registro.empty());
            EXPECT_TRUE(prompter_.Registro.back().ends_with(protocolo + ": " + std::to_string(s.cStat) + " - " +
                                                            s.xMotivo +
                                                            "): o registro foi marcado com o uso denegado."))
                << prompter_.Registro.back();
        }
    }
}

// "Recarregar as chaves" and the loaders of the IMPORTAR CTE tab and the CTES tab: "Carregar CTE em lote" into the
// record of the number, "Carregar sem consulta" and "Carregar um CTE" into a new one, "Carregar CT-eletronico" into
// the record shown. A file of another status is listed saying so.
TEST_F(RespostaDoArquivo, RecarregarECarregadores) {
    struct Estrada {
        const char* Nome;
        QPushButton* Tfrmnota::*Botao;
        bool Existente;  // the record is there before the click
        bool Dialogo;    // the file is chosen in a dialog
    };
    const Estrada estradas[] = {
        {"Recarregar as chaves", &Tfrmnota::BitBtn54, true, false},
        {"Carregar CTE em lote", &Tfrmnota::BitBtn64, true, false},
        {"Carregar sem consulta", &Tfrmnota::BitBtn67, false, false},
        {"Carregar um CTE", &Tfrmnota::BitBtn51, false, true},
        {"Carregar CT-eletronico", &Tfrmnota::BitBtn42, true, true},
    };
    for (const TStatus& s : Status) {
        SCOPED_TRACE(s.cStat);
        const std::string arquivo = Arquivo(s);
        const std::string semResposta = "traz a resposta 204 - " + std::string(s.xMotivo) +
                                        " da SEFAZ, que não autoriza nem denega o uso do CT-e 8";
        for (const Estrada& e : estradas) {
            SCOPED_TRACE(e.Nome);
            Registro(e.Existente);
            AbaImportar(arquivo);
            if (e.Dialogo) prompter_.EsperarArquivo("Selecione o CT-e", arquivo);
            const bool recarregar = e.Botao == &Tfrmnota::BitBtn54;
            if (recarregar && s.Registrado == TRegistrado::Nada)
                prompter_.EsperarErro("Recarregar as chaves: o arquivo não foi carregado. O motivo está na lista.");
            ClicarComMouse(J().*e.Botao);
            EXPECT_EQ(Situacao(), Esperada(s, ProtocoloDoArquivo));
            const std::vector<std::string> lista = Lista();
            std::string esperada;
            if (s.Registrado == TRegistrado::Nada)
                esperada = recarregar
                               ? "Arquivo 8-cte.xml não foi carregado: O arquivo " + semResposta + ". Nada foi gravado."
                               : "CT-e 8: o arquivo " + semResposta + ": ele foi gravado como não enviado";
            else if (s.Registrado == TRegistrado::Denegado && !recarregar)
                esperada = "CT-e 8: o arquivo traz a denegação do uso dele pela SEFAZ (protocolo " +
                           std::string(ProtocoloDoArquivo) + "): ele foi gravado com o uso denegado";
            if (!esperada.empty()) EXPECT_NE(std::find(lista.begin(), lista.end(), esperada), lista.end()) << esperada;
            J().PageControl->setCurrentIndex(1);
        }
    }
}

}  // namespace
