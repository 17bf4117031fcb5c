// Showing the window, the capture of the summaries by last NSU, the single check query and the free query. The
// distribution queries and the waits between them run on the window's runner; the NSU boxes, the company row and
// the log are written on the GUI thread after each query.

#include <charconv>
#include <exception>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "app/base/ListasArquivos.h"
#include "app/base/Prompter.h"
#include "app/base/RadioGroup.h"
#include "app/base/SeletorData.h"
#include "app/base/TarefaFiscal.h"
#include "app/base/TextoQt.h"
#include "app/dados/module.h"
#include "app/mdfe/Manifest.h"
#include "app/mdfe/ResumosNFe.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_distribuicao.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* TituloConsulta = "Distribuição DF-e por último NSU";

// An NSU as a number (0 for a text that is none).
long long Numero(const std::string& Nsu) {
    // Trimmed because from_chars does not skip blanks. It stops at the first non-digit and leaves
    // the 0 untouched when nothing converts or the value overflows: "000000000000150" gives 150,
    // "12a" gives 12.
    const std::string digitos = Trim(Nsu);
    long long valor = 0;
    std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
    return valor;
}

// What the window keeps of a distribution reply.
struct TRespostaDistribuicao {
    // Filled by position in Consultar, so the order of these fields must match the list returned
    // there.
    int cStat = 0;
    std::string ultNSU, maxNSU, RetWS, RetornoWS;
    int Documentos = 0;
};

// Runs the query on the calling thread, here the worker, and copies out what the window needs, so
// that later code does not depend on the service object, which the next query uses again.
TRespostaDistribuicao Consultar(nfe::TROZuNFe& NFe, int Codest, const std::string& Cnpj, const std::string& Nsu) {
    NFe.DistribuicaoDFePorUltNSU(Codest, Cnpj, Nsu);
    const nfe::TDistribuicaoDFe& servico = NFe.WebServices().DistribuicaoDFe();
    const TRetDistDFeInt& r = servico.retDistDFeInt();
    return {r.cStat, r.ultNSU, r.maxNSU, servico.RetWS, servico.RetornoWS, r.docZip.Count()};
}

}  // namespace

// The datasets are opened before the folder and the configuration are read. The save path is
// remembered in `path` after the configuration is applied; PrepararRecarga puts it back once a
// capture has pointed it at the company folder. A company with no stored NSU starts from "0".
void TFRMMANIFEST::FormShow() {
    D1->setDate(Hoje());
    D2->setDate(Hoje().addDays(30));
    if (!TBLMANIFEST().Active()) TBLMANIFEST().Open();
    TDataSet& empresa = Empresa();
    if (!empresa.Active()) empresa.Open();
    pastaEmpresa_ = PastaEmpresa();
    FileListBox1->DefinirPasta(pastaEmpresa_);
    AplicarConfiguracao();
    path = ROZuNFe1().Configuracoes().Arquivos().PathSalvar();
    Progresso(10);
    ultNSU = Trim(empresa.FieldByName("Ultacesso").AsString());
    if (ultNSU.empty()) ultNSU = "0";
    Edit2->setText(Q(ultNSU));
}

void TFRMMANIFEST::Logar(const std::string& Linha) { memoLog->appendPlainText(Q(Linha)); }

// Without ComTexto the percentage label keeps its former text and only the bar moves.
void TFRMMANIFEST::Progresso(int Valor, bool ComTexto) {
    ProgressBar1->setValue(Valor);
    if (ComTexto) LB1->setText(Q(std::to_string(Valor) + "%"));
}

// An empty box returns early, so the stored NSU is not overwritten with nothing.
void TFRMMANIFEST::GravarUltacesso() {
    const std::string texto = Edit2->text().toStdString();
    if (texto.empty()) return;
    TDataSet& empresa = Empresa();
    if (!empresa.Active()) empresa.Open();
    empresa.Edit();
    empresa.FieldByName("Ultacesso").SetAsString(texto);
    empresa.Post();
}

void TFRMMANIFEST::SairUltimoNsu() { GravarUltacesso(); }

// The save comes after the box is set because GravarUltacesso reads Edit2, and setText does not
// count as the user leaving the box. Saving after each query lets an interrupted capture resume
// from the last reply.
void TFRMMANIFEST::MostrarNsus(const std::string& Ult, const std::string& Max) {
    Edit2->setText(Q(RemoverZerosEsquerda(Ult)));
    Edit4->setText(Q(RemoverZerosEsquerda(Max)));
    GravarUltacesso();
}

// Erro is null when the work succeeded. Otherwise the worker's exception is thrown again inside
// ExecutarMostrandoErro, so it is handled like one raised by a click.
void TFRMMANIFEST::Iniciar(std::function<void(TContextoTarefa&)> Trabalho) {
    IniciarOuAvisar(*executor_, std::move(Trabalho), [](std::exception_ptr Erro) {
        ExecutarMostrandoErro([&] {
            if (Erro) std::rethrow_exception(Erro);
        });
    });
}

// A busy runner is checked for first, before the log, the path or the grid is touched. The
// company's data are read here, on the GUI thread, and handed to the worker by value.
void TFRMMANIFEST::CapturarNotas() {
    if (!ExecutorLivre(executor_.get())) return;
    pastaEmpresa_ = PastaEmpresa();
    ROZuNFe1().Configuracoes().Arquivos().SetPathSalvar(pastaEmpresa_);
    memoLog->clear();
    MostrarNaGrade(DTSMANIFEST());
    Prompter().Mensagem("DEPENDENDO DA QUANTIDADE DE NOTAS ESTE PROCESSO PODE SER DEMORADO.");
    Progresso(1);
    AplicarConfiguracao();
    const std::string cnpj = CNPJ();
    Progresso(10);
    ultNSU = Trim(Empresa().FieldByName("Ultacesso").AsString());
    if (ultNSU.empty()) ultNSU = "0";
    // A number in the box wins over the stored one: with 500 stored and 450 typed, the capture
    // starts from 450.
    if (!Edit2->text().isEmpty()) ultNSU = Edit2->text().toStdString();
    Edit2->setText(Q(ultNSU));
    const int codest = Codest();
    Iniciar([this, codest, cnpj](TContextoTarefa& Contexto) { Capturar(Contexto, codest, cnpj); });
}

// The passes of the capture; each ends the capture with the reload, but a failed query, which ends it at once.
void TFRMMANIFEST::Capturar(TContextoTarefa& C, int Codest, const std::string& Cnpj) {
    // This runs on the worker, so controls are touched only inside NaJanela. The helpers rely on
    // that call having finished when it returns: `sim` and `nsu` are read straight after it.
    nfe::TROZuNFe& nfe = ROZuNFe1();
    const auto logar = [&](std::initializer_list<std::string> Linhas) {
        C.NaJanela([&] {
            for (const std::string& l : Linhas) Logar(l);
        });
    };
    const auto marcada = [&] {
        bool sim = false;
        C.NaJanela([&] { sim = CheckBox2->isChecked(); });
        return sim;
    };
    // With CheckBox2 unticked the loop makes a single query; ticked, it repeats until a reply says
    // there is nothing more.
    for (;;) {
        C.Progresso(20);
        std::string nsu;
        // The box carries the position from pass to pass: MostrarNsus writes the reply's last NSU
        // there, and the next query starts from it.
        C.NaJanela([&] { nsu = Edit2->text().toStdString(); });
        const TRespostaDistribuicao r = Consultar(nfe, Codest, Cnpj, nsu);
        C.Progresso(25);
        C.Progresso(30);
        C.NaJanela([&] {
            MostrarNsus(r.ultNSU, r.maxNSU);
            Logar("SNU ATUAL  " + r.ultNSU + " MAXSNU " + r.maxNSU +
                  " total de notas encontradas = " + std::to_string(r.Documentos));
        });
        C.Progresso(35);
        nfe.Aguardar(1000);
        // Status 138 means documents were found. It only logs; whether to go on is decided by the
        // NSU comparison below.
        if (r.cStat == 138) {
            logar({" Documento Localizado para o Destinatário", " Utilizar o número que esta no campo: Último NSU",
                   " Para uma nova pesquisa.", " "});
            C.Progresso(40);
            logar({"total = " + std::to_string(r.Documentos)});
            C.Progresso(85);
        }
        // Status 137 means nothing was found, which ends the capture after a reload, without
        // comparing NSUs.
        if (r.cStat == 137) {
            C.Progresso(86);
            C.Progresso(88);
            C.NaJanela([&] {
                for (const std::string& l :
                     {std::string(" Nenhum Documento Localizado para o Destinatário"),
                      std::string(" Utilizar o número que esta no campo: Último NSU"),
                      " Para uma nova pesquisa (" + Edit2->text().toStdString() + ").", std::string(" ")})
                    Logar(l);
                Prompter().Mensagem("Carregou todos os documentos");
            });
            Recarregar(C);
            return;
        }
        C.Progresso(92);
        logar({"1 Consultas Realizadas e tem mais Documentos.", " fazendo loop novamente."});
        // Compared as numbers, so zero padding does not matter: 100 against 150 goes on, 150
        // against 150 stops. Empty NSUs both count as 0 and stop as well.
        if (Numero(r.ultNSU) >= Numero(r.maxNSU)) {
            logar({"1 Consultas Realizadas e não tem mais Documentos."});
            Recarregar(C);
            return;
        }
        C.Progresso(95);
        // Unticking the box ends the capture before the next query, also when it comes during the wait.
        if (!marcada()) break;
        nfe.Aguardar(5000);
        if (!marcada()) break;
    }
    // Reached only when the box is unticked; the other endings reload and return inside the loop.
    Recarregar(C);
    C.Progresso(100);
}

// Makes one query and reloads nothing. The NSU goes into Edit2 without being saved here, but a
// later capture starts from it. The count is the distance between the NSUs, not the documents in
// the reply: last 1450 and highest 1500 show 50.
void TFRMMANIFEST::VerificarNotas() {
    Progresso(1);
    AplicarConfiguracao();
    const std::string cnpj = CNPJ();
    const int codest = Codest();
    const std::string nsu = Edit2->text().toStdString();
    Progresso(10);
    Progresso(20);
    Iniciar([this, codest, cnpj, nsu](TContextoTarefa& C) {
        const TRespostaDistribuicao r = Consultar(ROZuNFe1(), codest, cnpj, nsu);
        C.Progresso(25);
        C.Progresso(30);
        C.NaJanela([&] {
            Edit2->setText(Q(RemoverZerosEsquerda(r.ultNSU)));
            Edit4->setText(Q(RemoverZerosEsquerda(r.maxNSU)));
            const std::string texto =
                "SNU ATUAL  " + r.ultNSU + " MAXSNU " + r.maxNSU +
                " total de notas encontradas = " + std::to_string(Numero(r.maxNSU) - Numero(r.ultNSU));
            Prompter().Mensagem(texto);
            Logar(texto);
        });
        C.Progresso(100);
    });
}

// A cancelled prompt ends the method before any query. Edit2 is filled before the last prompt, so
// its value stays even if that one is cancelled.
void TFRMMANIFEST::ConsultaLivre() {
    TPrompter& p = Prompter();
    const auto uf = p.PerguntarTexto(TituloConsulta, "Código Ibge da UF do Emitente",
                                     Trim(Empresa().FieldByName("Codest").AsString()));
    if (!uf) return;
    const auto cnpj = p.PerguntarTexto(TituloConsulta, "CNPJ/CPF do interessado no DF-e", CNPJ());
    if (!cnpj) return;
    std::string padrao = Edit2->text().toStdString();
    if (padrao.empty()) padrao = Trim(Empresa().FieldByName("Ultacesso").AsString());
    if (padrao.empty()) padrao = "0";
    Edit2->setText(Q(padrao));
    const auto nsu = p.PerguntarTexto(TituloConsulta, "Último NSU recebido pelo ator", padrao);
    if (!nsu) return;
    AplicarConfiguracao();
    // A state code that is not a number becomes 0.
    const int codigo = static_cast<int>(Numero(*uf));
    // The answers are copied into the lambda because the local variables are gone by the time the
    // worker runs it.
    Iniciar([this, codigo, c = *cnpj, n = *nsu](TContextoTarefa& C) {
        const TRespostaDistribuicao r = Consultar(ROZuNFe1(), codigo, c, n);
        // Only the reply memos are written; the NSU boxes and the company row stay as they were.
        C.NaJanela([&] {
            MemoResp->setPlainText(Q(r.RetWS));
            memoRespWS->setPlainText(Q(r.RetornoWS));
            ExibirXML(r.RetWS, WBResposta);
        });
    });
}
