// "CT-eletronico": a CT-e issued by another carrier for a transport the company bought, stored as an entry row of
// notassai (Entrada "C", model 57) with the carrier registered in transp. The CFOP and the exempt notes treat MG as
// the company's own state.

#include <string>
#include <vector>

#include <QProgressBar>

#include "app/backoffice/sintegra/CamposImportacao.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/CamposDataSet.h"
#include "app/base/ClientesNFe.h"
#include "app/base/EstadoEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"

namespace {

// Turns one CT-e file into a note row and, for a carrier not yet known, a transp row. The click
// handler reads the file, refuses duplicates, announces the renames and settles the regime before
// it opens the transaction, so no question waits inside it. Within the transaction the row is
// filled in layers: identification, issuer, state rules, carrier, then the ICMS situation and the
// texts. Several layers write the same columns and the last one wins, so the order of the steps is
// part of the result.
constexpr const char* FiltroCTe =
    "Arquivos CTe (*-cte.xml)|*-cte.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
constexpr const char* Isento = "ISENTO";
// The notes on the substitute ICMS quote the rules of Minas Gerais.
constexpr const char* MinasGerais = "MG";

// Whether a party is in the company's own state, which decides the CFOP.
bool NoEstado(const std::string& UF, const std::string& Proprio) { return Maiusculas(UF) == Proprio; }

// The note on the substitute ICMS of the transport, for a CT-e whose sender is the company; empty for none.
std::string NotaSubstituicao(const cte::TCTe& C, const std::string& CnpjEmpresa) {
    // Only the sender's document is reduced to digits here, so CnpjEmpresa must arrive already
    // stripped; with its punctuation it would not match and the note would be lost.
    if (ApenasNumeros(C.rem.CNPJCPF) != CnpjEmpresa) return "";
    const size_t digitos = ApenasNumeros(C.emit.CNPJ).size();
    const std::string uf = Maiusculas(C.dest.enderDest.UF);
    // The digit count tells the issuer's document apart: 11 digits are a CPF, 14 a CNPJ.
    if (digitos == 11)
        return "ICMS ST DE TRANSPORTE - RESPONSABILIDADE DO ALIENANTE/REMETENTE - TRANSPORTADOR NÃO INSCRITO EM MG";
    // An issuer with a missing or short document gets no note; one with 14 digits goes on, and the
    // recipient's state picks the text.
    if (digitos <= 11) return "";
    if (uf == "AM")
        return "ISENTO - ICMS ST DE TRANSPORTE - RESPONSABILIADE DO ALIENANTE/REMETENTE - COM EMISSÃO DE CTRC NO "
               "PERIODO";
    if (uf == MinasGerais) return "ICMS ST DE TRANSPORTE - NÃO SE APLICA O REGIME - TRASNPORTE ISENTO OU NÃO TRIBUTADO";
    return "ICMS ST DE TRANSPORTE - RESPONSABILIADE DO ALIENANTE/REMETENTE - COM EMISSÃO DE CTRC NO PERIODO";
}

// The row's ICMS by the CT-e's tax situation, after the state rules; returns the fiscal text of the situation.
std::string EscreverIcms(TDataSet& Nota, const cte::TCTe& C) {
    const cte::TICMS& icms = C.imp.ICMS;
    const double prestacao = C.vPrest.vTPrest;
    // Writes the columns the handled situations have in common, with the substitute ICMS at zero.
    // The Cst given here replaces the one the state rules left on the row.
    const auto valores = [&Nota](const char* Cst, double Base, double Aliquota, double Icms) {
        Texto(Nota, "Cst", Cst);
        Valor(Nota, "BaseCalcICMS", Base);
        TextoCabivel(Nota, "ALIQICMS", DecimalParaTextoSistema(Aliquota));
        Valor(Nota, "ValorICMS", Icms);
        Valor(Nota, "BaseCalcICMSsubstituicao", 0);
        Valor(Nota, "ValorICMSsubstituicao", 0);
    };
    switch (icms.SituTrib) {
        case cst00:
            valores("000", Arredondado(icms.ICMS00.vBC), Arredondado(icms.ICMS00.pICMS),
                    Arredondado(icms.ICMS00.vICMS));
            return "";
        case cst40:
        case cst41:
        case cst51: {
            // These three situations carry no tax, so the whole service goes to VL_NT: a transport
            // of 500.00 gives base 0, ICMS 0 and VL_NT 500.00. Only cst40 also marks the row as
            // exempt.
            valores(icms.SituTrib == cst40 ? "040" : icms.SituTrib == cst41 ? "041" : "051", 0, 0, 0);
            Valor(Nota, "VL_NT", Arredondado(prestacao));
            if (icms.SituTrib == cst40) {
                Texto(Nota, "OPCIONAL", Isento);
                Texto(Nota, "Descinffiscal", Isento);
            }
            return C.imp.infAdFisco;
        }
        // The tax was withheld earlier, so the row's own base and ICMS are zero and the withheld
        // amounts go to Vbcicmscred and VICMS.
        case cst60:
            valores("060", 0, 0, 0);
            Valor(Nota, "Vbcicmscred", Arredondado(icms.ICMS60.vBCSTRet));
            Valor(Nota, "VICMS", Arredondado(icms.ICMS60.vICMSSTRet));
            // This observation stays in Infcomplementar only if the returned fiscal text is empty,
            // since the caller writes that text over it.
            Texto(Nota, "Infcomplementar", C.compl_.xObs);
            Texto(Nota, "OPCIONAL", C.imp.infAdFisco);
            return C.imp.infAdFisco;
        case cst90:
            valores("090", Arredondado(icms.ICMS90.vBC), icms.ICMS90.pICMS, Arredondado(icms.ICMS90.vICMS));
            TextoCabivel(Nota, "PRedBC", DecimalParaTextoSistema(icms.ICMS90.pRedBC));
            Valor(Nota, "VL_NT", prestacao);
            // The fiscal text is the first observation of the list; the count is tested because
            // the list may be empty.
            return C.compl_.ObsCont.Count() > 0 ? C.compl_.ObsCont.Items(0).xTexto : "";
        case cst20:
            valores("020", Arredondado(icms.ICMS20.vBC), icms.ICMS20.pICMS, Arredondado(icms.ICMS20.vICMS));
            TextoCabivel(Nota, "PRedBC", DecimalParaTextoSistema(icms.ICMS20.pRedBC));
            return "";
        // An issuer under Simples Nacional shares the code 090 with cst90, but with base, rate and
        // tax at zero.
        case cstICMSSN:
            valores("090", 0, 0, 0);
            return C.imp.infAdFisco;
        // For another situation nothing is written, so a Cst set by the state rules, such as 090
        // for an issuer from outside, stays on the row.
        default:
            return "";
    }
}

}  // namespace

void TFRMSINTEGRA::BitBtn42Click() {
    const auto arquivo = Prompter().AbrirArquivo("Selecione a CTe", "", FiltroCTe, "");
    if (!arquivo) return;
    // The list belongs to the component and c below refers into it, so it must not be cleared or
    // reloaded before the import ends. Clearing it first makes item 0 the CT-e of the chosen file.
    cte::TConhecimentos& lista = ROZuCTe1().Conhecimentos();
    lista.Clear();
    if (!lista.LoadFromFile(*arquivo, false, 1)) throw EROZuException("Nenhum CT-e encontrado no arquivo " + *arquivo);
    const cte::TCTe& c = lista.Items(0).CTe;
    const std::string numero = std::to_string(c.ide.nCT);
    const QDate emissao = DiaDe(c.ide.dhEmi);
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    TDataSet& nota = DS("tblnota");
    for (const char* nome : {"tblnota", "tblitensnota", "tbltransp"})
        if (!DS(nome).Active()) DS(nome).Open();
    // With a filter on, the appended row could drop out of view, and the closing Edit would then
    // act on another row.
    nota.SetFiltered(false);

    // The duplicate test takes number, issuer and date together, since different carriers may use
    // the same number. It runs before anything is written.
    if (JaImportado(conexao, numero, c.emit.xNome, c.ide.dhEmi)) {
        Prompter().Mensagem("Esta CTe ja esta cadastrada no sistema. Em caso de modificações localize e exclua a CTe " +
                            numero);
        return;
    }
    // A row of another kind with this number takes the suffix "-SAI" (with its lines); the company's own CT-e
    // is never touched: the import stops.
    std::vector<TMesmoNumero> renomear;
    for (const TMesmoNumero& m : MesmoNumero(conexao, numero)) {
        if (m.CTeProprio()) {
            Prompter().Mensagem(m.Conflito());
            return;
        }
        // Only the day is compared: a row issued on the CT-e's own day keeps its number, and one
        // from another day is queued.
        if (m.Emissao != emissao) renomear.push_back(m);
    }
    // The loop only tells the clerk; the renaming itself waits for the transaction, so a failed
    // import leaves the old numbers in place.
    for (const TMesmoNumero& m : renomear) {
        Prompter().Mensagem("NF DE SAIDA COM MESMO NUMERO DESTE CTE, A MESMA SERA RENOMEADA PARA " + m.NotaFiscal +
                            "-SAI");
        Prompter().Mensagem("reconfirindo itens");
    }
    Gauge1->setValue(10);

    TDataSet& empresa = LerEmpresaConectada(modulo_);
    const std::string cnpjEmpresa = ApenasNumeros(empresa.FieldByName("CNPJ").AsString());
    const std::string ufPropria = UfPropria(empresa.FieldByName("Estado").AsString());
    // Obtained before the transaction because it may ask the clerk and pause, which would keep the
    // transaction open meanwhile.
    const std::string regime = RegimeDoEmitente(c.emit.xNome);
    EmTransacaoImportacao([&] {
        for (const TMesmoNumero& m : renomear) RenomearSaida(conexao, m);
        // The renaming goes through the connection and not through this table, so the table is
        // reread before the new row is begun.
        if (!renomear.empty()) nota.Refresh();
        nota.Append();
        Texto(nota, "Entrada", "C");
        nota.FieldByName("GeraSped").SetAsInteger(1);
        Texto(nota, "NotaFiscal", numero);
        TextoCabivel(nota, "Chave_acesso", c.procCTe.chCTe);
        Texto(nota, "NaturezaOp", "SERVICO DE TRANSPORTE");
        Texto(nota, "OP4", "57");
        nota.FieldByName("DataEmissao").SetAsDateTime(c.ide.dhEmi);
        nota.FieldByName("DataSaidaEntrada").SetAsDateTime(c.ide.dhEmi);
        Texto(nota, "Marca", std::to_string(c.ide.modelo));
        Texto(nota, "Serie", std::to_string(c.ide.serie));
        // Only the payment form "0" counts as paid at once; the others are stored as on term.
        Texto(nota, "CondicaoPag", FormaPagamentoCTeToStr(c.ide.forPag) == "0" ? "A VISTA" : "A PRAZO");
        Texto(nota, "Codest", TextoCodigo(c.ide.cUF));
        Texto(nota, "Codcidade", TextoCodigo(c.ide.cMunIni));

        // The company is the recipient or not, and that alone decides both columns: a match gives
        // "1" and "CTE Entrada".
        const bool entrada = ApenasNumeros(c.dest.CNPJCPF) == cnpjEmpresa;
        Texto(nota, "FretePorConta", entrada ? "1" : "0");
        Texto(nota, "OP3", entrada ? "CTE Entrada" : "CTE Saida");
        Gauge1->setValue(23);
        const std::string notaSt = NotaSubstituicao(c, cnpjEmpresa);
        if (!notaSt.empty()) Texto(nota, "Descinfcomp", notaSt);

        const cte::TEnderEmit& e = c.emit.enderEmit;
        TextoCabivel(nota, "InscEstadual", c.emit.IE);
        TextoCabivel(nota, "RazaoSocial", c.emit.xNome);
        TextoCabivel(nota, "Fantasia", c.emit.xFant);
        TextoCabivel(nota, "Cnpj/Cpf", c.emit.CNPJ);
        TextoCabivel(nota, "Endereco", e.xLgr);
        TextoCabivel(nota, "Num", e.nro);
        TextoCabivel(nota, "Bairro/Distrito", e.xBairro);
        TextoCabivel(nota, "Municipio", Maiusculas(e.xMun));
        TextoCabivel(nota, "Uf", Maiusculas(e.UF));
        Gauge1->setValue(30);

        // The issuer's state picks the CFOP. With the company in MG, an issuer from SP gives 2352
        // and Cst 090, while an MG issuer delivering to SP gives 1352. When issuer, sender and
        // recipient are all in MG, the row is also marked exempt with Cst 040.
        const bool emitenteNoEstado = NoEstado(e.UF, ufPropria);
        const bool destinatarioNoEstado = NoEstado(c.dest.enderDest.UF, ufPropria);
        if (emitenteNoEstado && !destinatarioNoEstado) Texto(nota, "Cfop", "1352");
        if (emitenteNoEstado && destinatarioNoEstado && NoEstado(c.rem.enderReme.UF, ufPropria)) {
            Texto(nota, "Cfop", "1352");
            Texto(nota, "Cst", "040");
            Texto(nota, "OPCIONAL", Isento);
            Texto(nota, "Descinffiscal", Isento);
        }
        if (!emitenteNoEstado) {
            Texto(nota, "Cfop", "2352");
            Texto(nota, "Cst", "090");
        }

        TextoCabivel(nota, "Cep", TextoCep(e.CEP));
        TextoCabivel(nota, "Fone/Fax", e.fone);
        TextoCabivel(nota, "Cnpj/CpfTRANSP", c.emit.CNPJ);
        TextoCabivel(nota, "Transportador", c.emit.xNome);
        TextoCabivel(nota, "EnderecoTRANSP", e.xLgr);
        TextoCabivel(nota, "UFtransp", e.UF);
        TextoCabivel(nota, "InscEstTRANSP", c.emit.IE);
        Gauge1->setValue(31);
        // Called inside the transaction, so a carrier added here is undone together with the note
        // if a later step fails.
        RegistrarTransportador(c);
        Gauge1->setValue(35);

        // Rounded once, so the three total columns hold the same amount.
        const double prestacao = Arredondado(c.vPrest.vTPrest);
        for (const char* coluna : {"ValorTotalProdutos", "ValorTotalNOTA", "ValorFrete"})
            Valor(nota, coluna, prestacao);
        for (const char* coluna : {"ALIQPIS", "ALIQCONFINS"}) Texto(nota, coluna, "0");
        for (const char* coluna :
             {"VALORPIS", "VALORCONFINS", "BaseCalcICMSsubstituicao", "ValorICMSsubstituicao", "VT25", "ValorTotalIPI"})
            Valor(nota, coluna, 0);
        nota.FieldByName("Cancelada").SetAsInteger(0);

        // Must follow the state rules, because it overrides their Cst: an issuer from outside
        // leaves 090, and a CT-e under cst00 then turns it into 000.
        const std::string textoFiscal = TextoLimpo(EscreverIcms(nota, c));
        // Clears what the tax situation may have put in OPCIONAL, such as the exempt mark of
        // cst40, when the issuer is from another state.
        if (!emitenteNoEstado) Texto(nota, "OPCIONAL", "");
        if (!textoFiscal.empty()) Texto(nota, "Infcomplementar", textoFiscal);
        // Written last, so a CT-e with an observation shows it in OPCIONAL in place of any exempt
        // mark or fiscal text.
        const std::string observacao = TextoLimpo(c.compl_.xObs);
        if (!observacao.empty()) Texto(nota, "OPCIONAL", observacao);

        TextoCabivel(nota, "Campo4", regime);
        Gauge1->setValue(100);
        nota.Post();
    });
    // Reached only when the transaction succeeded; the stored row is left in edit for the clerk to
    // complete.
    nota.Edit();
}

// The carrier in transp, by the digits of its CNPJ, when it is not there yet.
void TFRMSINTEGRA::RegistrarTransportador(const cte::TCTe& C) {
    TDataSet& transp = DS("tbltransp");
    const std::string cnpj = ApenasNumeros(C.emit.CNPJ);
    // Reread first, so that a carrier registered at another station is found and not added twice.
    transp.Refresh();
    // A carrier already there is left as it is: its address and name are not updated from the
    // CT-e. The search works on bare digits, the same form in which the row below stores the CNPJ.
    if (transp.Locate("CNPJ", {Q(cnpj)})) return;
    const cte::TEnderEmit& e = C.emit.enderEmit;
    transp.Append();
    TextoCabivel(transp, "CNPJ", cnpj);
    TextoCabivel(transp, "InscEstadual", C.emit.IE);
    TextoCabivel(transp, "Nome", C.emit.xNome);
    TextoCabivel(transp, "Endereco", e.xLgr);
    TextoCabivel(transp, "Num", e.nro);
    TextoCabivel(transp, "Bairro", e.xBairro);
    TextoCabivel(transp, "Cidade", Maiusculas(e.xMun));
    TextoCabivel(transp, "Estado", Maiusculas(e.UF));
    TextoCabivel(transp, "Cep", TextoCep(e.CEP));
    Valor(transp, "CodEmp", C.ide.cMunIni);
    transp.Post();
}

// The issuer's regime: its TipoCadastro in auxemp, else the regime the window keeps (asked once), after the
// issuer's rows are listed in query2 and the pause of the CT-e component.
std::string TFRMSINTEGRA::RegimeDoEmitente(const std::string& Emitente) {
    const auto regimes = modulo_.zconection_talvi.Consultar(
        "SELECT `TipoCadastro` FROM `auxemp` WHERE `Nome` = ? LIMIT 1", {Q(Emitente)});
    // A row found for the name ends the search even if its TipoCadastro is empty; the clerk is
    // asked only when there is no row.
    if (!regimes.empty()) return Maiusculas(regimes[0][0].toString().toStdString());
    ListarEmitente(Emitente);
    return Regime();
}

// Also called by the NF-e import. It leaves query2 open with the issuer's notes by date, so
// EmTransacaoImportacao resets that query too when an import fails.
void TFRMSINTEGRA::ListarEmitente(const std::string& Nome) {
    TQuery& consulta = modulo_.Query("query2");
    consulta.Close();
    consulta.SetSQL("SELECT * FROM notassai WHERE RAZAOSOCIAL = ? ORDER BY dataemissao", {Q(Nome)});
    consulta.Open();
    ROZuCTe1().Aguardar(3000);
}
