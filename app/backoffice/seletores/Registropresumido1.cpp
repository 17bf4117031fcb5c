/*
 * Makes a picked client the sender of the CT-e and derives the CFOP, nature and rates that follow
 * from it. Escolher finds the ICMS rate, copies the client into the record and then branches on
 * its city: Exportar for "EXTERIOR", otherwise Domestico, which runs the PassosCfop table and may
 * add a complement line. Preparar must run first, since it stores the edit that Escolher
 * dereferences. The writing happens inside EscolherInteiro, and cancelling an amount box ends it
 * with an exception.
 */
#include "app/backoffice/seletores/Registropresumido1.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "app/backoffice/comum/ControlesRetaguarda.h"
#include "app/backoffice/seletores/AliquotaIcms.h"
#include "app/backoffice/seletores/paisexportacao.h"
#include "app/base/CamposDataSet.h"
#include "app/base/ClientesNFe.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/EstadoEmpresa.h"
#include "app/base/FabricaControles.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/dados/module.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"

namespace {

// The value of TipoNota that stands for a setting not yet made; Escolher refuses to pick while it
// is there.
constexpr const char* SemTipoNota = "DEFINA O TIPO";
constexpr const char* NaturezaExportacao = "venda de produção do estabelecimento /p exterior";
constexpr const char* NaoContribuinte = "Venda p/ Não contribuinte";

enum class TEstado { Qualquer, Proprio, Outro };  // the client's state against the company's own

// A step of the domestic CFOP rules: when the nature box reads Natureza (any text for null), the client is a
// private person without state registration (when asked) and its state is as given, the record takes Cfop (kept
// for null), the box NovaNatureza (kept for null), the three rates "0" (when asked), the complement line (when
// asked). The steps run in this order, each seeing what the previous ones wrote.
struct TPassoCfop {
    const char* Natureza;
    bool NaoContribuinte;
    TEstado Estado;
    const char* Cfop;
    const char* NovaNatureza;
    bool ZerarAliquotas;
    bool Complemento;
};
// Order matters, as several steps can apply to one pick. For "Venda" to a private person in
// another state, the second step writes 6101, then the fourth replaces it with 6107 and changes
// the nature box. That change also keeps the later "Remessa Industrialização" steps from matching
// for such a client.
constexpr TPassoCfop PassosCfop[] = {
    {"Venda", false, TEstado::Proprio, "5101", nullptr, false, false},
    {"Venda", false, TEstado::Outro, "6101", nullptr, false, false},
    {nullptr, true, TEstado::Proprio, "5101", NaoContribuinte, false, false},
    {nullptr, true, TEstado::Outro, "6107", NaoContribuinte, false, false},
    {"Remessa Industrialização", false, TEstado::Proprio, "5901", nullptr, true, false},
    {"Remessa Industrialização", false, TEstado::Outro, "6901", nullptr, true, false},
    {"Nota Complementar", false, TEstado::Qualquer, nullptr, nullptr, false, true},
};

// Reads the client's document, registration and state from the record, so the client must already
// have been copied there.
bool Vale(const TPassoCfop& P, const TEdicaoCte& E, const std::string& UfPropria) {
    if (P.Natureza && E.Natureza() != P.Natureza) return false;
    // A private person is recognised by a document that passes as a CPF together with an empty
    // state registration.
    if (P.NaoContribuinte && !(ValidaCPF(Campo(E.Nota, "Cnpj/Cpf")) && Campo(E.Nota, "InscEstadual").empty()))
        return false;
    const bool noEstado = Campo(E.Nota, "Uf") == UfPropria;
    // Comparing the two truth values covers both remaining cases: for Outro and a client from
    // another state, false equals false and the step applies.
    return P.Estado == TEstado::Qualquer || (P.Estado == TEstado::Proprio) == noEstado;
}

// An amount typed into an input box; a cancel ends the pick.
double ValorDigitado(const char* Titulo, const char* Rotulo) {
    const std::optional<std::string> texto = Prompter().PerguntarTexto(Titulo, Rotulo, "");
    // No value means a cancel; an empty answer is still an answer and goes on to the conversion.
    if (!texto) throw EAbort();
    return TextoParaDecimalSistema(*texto);
}

}  // namespace

Tfrmregistropresumido1::Tfrmregistropresumido1(Tfrmmodule& Modulo, QWidget* Dono)
    : TJanelaClientesCte(Modulo, Dono,
                         {{"CNPJ", ""}, {"InscEstadual", ""}, {"Nome", ""}, {"Estado", ""}, {"Telefone", ""}},
                         TBuscas::ComEstado) {
    setObjectName("Tfrmregistropresumido1");
    setWindowTitle("frmregistropresumido1");
    // These two boxes stay hidden and serve as storage for the rates given to Preparar;
    // Complemento reads CONFINS back for its line.
    PIS = controles::Edit("PIS", "", this);
    CONFINS = controles::Edit("CONFINS", "", this);
    PIS->hide();
    CONFINS->hide();
    // Both rate grids have the same two columns, state and rate, and differ in name and data
    // source.
    const auto aliquotas = [this](const char* Nome, const char* Fonte) {
        QTableView* grade = Grade(Nome, this);
        LigarGrade(grade, {{"EST", "Estado"}, {"VAL", "Aliquota"}}, modulo_.DataSource(Fonte));
        grade->setFixedWidth(180);
        return grade;
    };
    gradeIcms = aliquotas("gradeIcms", "dtsicms");
    gradeIcmsTransporte = aliquotas("gradeIcmsTransporte", "dtsicmst");
    Rodape()->addWidget(Grupo("CADASTRAR ALIQUOTAS", gradeIcms, this));
    Rodape()->addWidget(Grupo("ICMS TRANSPORTE", gradeIcmsTransporte, this));
    resize(820, 520);
    // The grids show the module's own rate tables, so both are registered under the window's title
    // together with the routine that stores them.
    const std::vector<TDataSet*> aliquotasDigitadas{&modulo_.DataSet("tblicms"), &modulo_.DataSet("tblicmst")};
    RegistrarEdicoes(*this, windowTitle().toStdString(), aliquotasDigitadas, GravarDataSets(aliquotasDigitadas));
}

// Taxas also carries an ICMS rate, which is not used here: Escolher takes that rate from the table
// by the client's state.
void Tfrmregistropresumido1::Preparar(const TEdicaoCte& Edicao, const TTaxasCliente& Taxas) {
    edicao_.emplace(Edicao);
    PIS->setText(QString::fromStdString(Taxas.PIS));
    CONFINS->setText(QString::fromStdString(Taxas.CONFINS));
    show();
    raise();
}

// Besides feeding the grids, tblicms is the table in which Escolher looks up the rate.
void Tfrmregistropresumido1::showEvent(QShowEvent* Evento) {
    TJanelaClientesCte::showEvent(Evento);
    ExecutarMostrandoErro([this] {
        modulo_.DataSet("tblicms").Open();
        modulo_.DataSet("tblicmst").Open();
    });
}

void Tfrmregistropresumido1::Escolher() {
    const TEdicaoCte& E = *edicao_;
    const TPadroesCte padroes = E.Padroes();
    // Tested before the record is touched, so a refusal changes nothing and leaves the window
    // open.
    if (padroes.TipoNota == SemTipoNota) {
        Prompter().Mensagem("Necessario configurar tipo de nota em configuracoes");
        return;
    }
    const TCodigosFiscais codigos = CodigosFiscais(padroes);
    // A foreign client's state is seldom in the table, and an export takes no ICMS: no message for it.
    const bool exterior = Campo(Cliente(), "Cidade") == "EXTERIOR";
    EscolherInteiro(
        E, MudancaRemetente,
        [&] {
            TDataSet& nota = E.Nota;
            TDataSet& icms = modulo_.DataSet("tblicms");
            const std::string uf = Campo(Cliente(), "Estado");
            // For a foreign client a state missing from the table gives 0.
            const double aliquota = exterior ? AliquotaIcms(icms, uf).value_or(0) : AliquotaIcmsDoEstado(icms, uf);
            nota.Open();
            nota.Edit();
            // Must come before the branch below: Exportar and the CFOP steps read the client's
            // columns back from the record, not from the client list.
            CopiarParte(nota);
            CidadeDoRemetente(E);
            Texto(nota, "ALIQICMS", DecimalParaTextoSistema(aliquota));
            Texto(nota, "ALIQPIS", padroes.ALIQPIS);
            Texto(nota, "ALIQCONFINS", padroes.ALIQCONFINS);
            EscreverCodigosFiscais(nota, codigos);
            TextoCabivel(nota, "emailcli", Campo(Cliente(), "@mail"));
            if (exterior)
                Exportar(E);
            else
                Domestico(E, aliquota);
        },
        !exterior);
    // Skipped when the pick ends in an exception, so the list stays open for another try.
    hide();
}

void Tfrmregistropresumido1::Exportar(const TEdicaoCte& E) {
    TDataSet& nota = E.Nota;
    E.MostrarNatureza(NaturezaExportacao);
    Texto(nota, "Cfop", "7101");
    Texto(nota, "Cst", "000");
    Texto(nota, "BALSA", "1");
    // The present value is passed along, so an exit state given earlier can be kept.
    E.saidapais =
        Prompter().PerguntarOuManter("INFORME SIGLA/ESTADO P/ SAIDA DA MERCADORIA", "LOCAL DA FRONTEIRA", E.saidapais);
    // Done before the next step, so a client without a document hands the substitute on to
    // IDestrangeiro when that is empty; an identification already there is kept.
    if (Campo(nota, "Cnpj/Cpf").empty()) Texto(nota, "Cnpj/Cpf", DocumentoExteriorSemIdentificacao);
    if (E.IDestrangeiro.empty()) E.IDestrangeiro = Campo(nota, "Cnpj/Cpf");
    QPointer<Tfrmpaisexportacao> pais = new Tfrmpaisexportacao(E, this);
    // exec() waits until the dialog closes, so the country is chosen while the pick is still
    // running.
    pais->exec();
}

void Tfrmregistropresumido1::Domestico(const TEdicaoCte& E, double Aliquota) {
    TDataSet& nota = E.Nota;
    const std::string ufPropria = UfDaEmpresa(modulo_);
    // There is no break after a match, so later steps can overwrite what earlier ones wrote.
    for (const TPassoCfop& p : PassosCfop) {
        if (!Vale(p, E, ufPropria)) continue;
        if (p.Cfop) Texto(nota, "Cfop", p.Cfop);
        if (p.NovaNatureza) E.MostrarNatureza(p.NovaNatureza);
        if (p.ZerarAliquotas)
            for (const char* coluna : {"ALIQICMS", "ALIQPIS", "ALIQCONFINS"}) Texto(nota, coluna, "0");
        if (p.Complemento) Complemento(E, Aliquota);
    }
    if (Campo(nota, "ALIQICMS").empty()) Texto(nota, "ALIQICMS", "0");
    // Written after the loop because a step may have changed the nature box.
    TextoCabivel(nota, "NaturezaOp", E.Natureza());
    TextoCabivel(nota, "Recebedor", Campo(Cliente(), "@mail"));
}

// The record's ICMS is the whole complement at the client's rate; PIS, COFINS and IPI stay 0. Both amounts are asked
// before the line is begun.
void Tfrmregistropresumido1::Complemento(const TEdicaoCte& E, double Aliquota) {
    const double unitario = ValorDigitado("VALOR UNITARIO ITEM", "ITEM");
    const double total = ValorDigitado("VALOR TOTAL DO COMPLEMNTO", "COMPLEMENTO");
    TDataSet& nota = E.Nota;
    TDataSet& linha = E.ItensNota;
    linha.Open();
    // Adds a new line even when the record already has others.
    linha.Append();
    Texto(linha, "CodBarra", "CFOP6949");
    Texto(linha, "Descprod", "COMPLEMENTO");
    Valor(linha, "Qte", 0);
    Texto(linha, "CLFiscal", "00000000");
    Texto(linha, "CST", "090");
    Valor(linha, "ValorUnit", unitario);
    Texto(linha, "Unid", "0");
    Valor(linha, "ValorTotal", total);
    const TPadroesCte padroes = E.Padroes();
    Texto(nota, "ALIQICMS", DecimalParaTextoSistema(Aliquota));
    Texto(nota, "ALIQPIS", padroes.ALIQPIS);
    Texto(nota, "ALIQCONFINS", padroes.ALIQCONFINS);
    Texto(linha, "Aliqpis", padroes.ALIQPIS);
    Texto(linha, "Aliqconfins", CONFINS->text().toStdString());
    Texto(linha, "AliqIPI", "0");
    Texto(linha, "CST", "90");
    Valor(nota, "CODIPI", 51);
    Valor(nota, "CODPIS", 1);
    Valor(nota, "CODCONFINS", 1);
    Valor(linha, "ValorComposto", 0);
    // The rate is a percentage: a total of 1000 at 18 gives 180.
    ValorMonetario(linha, "Valoricms", total * Aliquota / 100);
    for (const char* coluna : {"ValorIPI", "VALORPIS", "VALORCONFINS"}) Valor(linha, coluna, 0);
    Texto(nota, "Quantidade", "0");
    Texto(nota, "FretePorConta", "0");
    // The totals are replaced by the complement, not added to what the record held.
    Valor(nota, "ValorTotalProdutos", total);
    Valor(nota, "ValorTotalNOTA", total);
    Valor(nota, "ValorTotalIPI", 0);
    // Same formula as for the line, so the record and its complement line carry the same ICMS.
    ValorMonetario(nota, "ValorICMS", total * Aliquota / 100);
}

void TSeletorClientesPresumidoRetaguarda::Mostrar(const TEdicaoCte& Edicao, const TTaxasCliente& Taxas) {
    // Does nothing once the window has been destroyed, as the QPointer is then null.
    if (janela_) janela_->Preparar(Edicao, Taxas);
}
