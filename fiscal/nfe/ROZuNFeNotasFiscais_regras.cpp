// The business-rule check of one NF-e: its frame and the rules on the document as a whole, its parties and places,
// its billing and the parties allowed to download it.

#include <string>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeNotasFiscais.h"
#include "fiscal/nfe/ROZuNFeRegrasNegocio.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace regras {

namespace {

// Checks one NF-e or NFC-e against the business rules and collects a message for the rules it
// breaks. The rules stand in tables of a test, true when the rule is broken, and its message. The
// tables common to both models run first, then those chosen by model, version and purpose, then
// the ones for parties allowed to download. One TPassagem carries the document, the configuration,
// the time limit and the growing error text through these tables and on to the item, total and
// payment rules. Dates are counted in days, so differences such as 30 are days and minutes are
// fractions of one.
constexpr TDateTime UmMinuto = 1.0 / (24 * 60);

// The states that refuse NFC-e delivered at home; none so far.
constexpr const char* UFsSemEntregaDomicilio[] = {"XX"};

// The state code at the head of a municipality code: its first two digits as a number, 0 when they are none.
int UFDoMunicipio(int cMun) {
    // The municipality code starts with the state code: 3550308 gives "35" and so 35, while an
    // unset code of 0 gives "0" and so 0, which the callers then compare with the code of the
    // state.
    const std::string inicio = std::to_string(cMun).substr(0, 2);
    return SomenteNumeros(inicio) ? std::stoi(inicio) : 0;
}

// Counts digits only, so a punctuated 123.456.789-09 counts 11 like the bare number. The rules use
// this count to tell a CPF from a CNPJ.
size_t QuantosDigitos(const std::string& Documento) { return SomenteDigitos(Trim(Documento)).size(); }

// The two SVC services count as one group: the rules using this do not ask which of the two was
// chosen.
bool EmissaoContingenciaSVC(TpcnTipoEmissao Tipo) { return Tipo == teSVCAN || Tipo == teSVCRS; }

// Home delivery turns several NFC-e rules round: freight and carrier data are refused without it,
// and carrier document and name are required with it. In the NF-e table it is an error by itself.
bool EntregaDomicilio(const TPassagem& p) { return p.NFe.Ide.indPres == pcEntregaDomicilio; }

// One filled field is enough to count as carrier data, even a lone state or address.
bool ComTransportador(const TTransporta& t) {
    for (const std::string* campo : {&t.CNPJCPF, &t.xNome, &t.IE, &t.xEnder, &t.xMun, &t.UF})
        if (Preenchido(*campo)) return true;
    return false;
}

// Looks at the towing vehicle alone; trailers are counted separately by the rules through Reboque.
bool ComVeiculo(const TTransp& t) {
    return Preenchido(t.veicTransp.placa) || Preenchido(t.veicTransp.UF) || Preenchido(t.veicTransp.RNTC);
}

bool Complementar(const TPassagem& p) { return p.NFe.Ide.finNFe == fnComplementar; }

// The only reference of a complementary NF-e, or none.
const TNFrefCollectionItem* ReferenciaUnica(const TPassagem& p) {
    // Gives null unless the document is complementary and has exactly one reference. Rules 254 and
    // 255 report none or several, so the rules that use this pointer stay silent then and must
    // test it before use.
    return Complementar(p) && p.NFe.Ide.NFref.Count() == 1 ? &p.NFe.Ide.NFref[0] : nullptr;
}

using TRegraDocumento = TRegra<>;

// Applied to every document, whatever its model. The time tests use a limit five minutes ahead of
// now, so a clock slightly fast on the issuing side does not trip rule 703, and the 30-day tests
// run out five minutes sooner than 30 full days.
const TRegraDocumento RegrasTodos[] = {
    {[](const TPassagem& p) { return p.Versao() < 3.10; }, "701-Rejeição: Versão inválida"},
    {[](const TPassagem& p) { return !ChaveConfereComCampos(p.NFe); },
     "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes"},
    {[](const TPassagem& p) { return !CodigoNumericoAceito(p.NFe.Ide.cNF, p.NFe.Ide.nNF, 8); },
     "897-Rejeição: Código numérico em formato inválido "},
    {[](const TPassagem& p) {
         // Compares text with text: issuer municipality 3304557 gives "33", which breaks the rule
         // when the configured state code is 35.
         return std::to_string(p.NFe.Emit.EnderEmit.cMun).substr(0, 2) !=
                std::to_string(p.Config.WebServices().UFCodigo());
     },
     "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
    {[](const TPassagem& p) { return p.NFe.Ide.dEmi > p.Limite; },
     "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"},
    {[](const TPassagem& p) { return p.Limite - p.NFe.Ide.dEmi > 30; }, "228-Rejeição: Data de Emissão muito atrasada"},
    {[](const TPassagem& p) { return !ChaveAcessoCorreta(p.NFe.infNFe.ID); },
     "253-Rejeição: Digito Verificador da chave de acesso composta inválida"},
    {[](const TPassagem& p) { return !MunicipioValido(p.NFe.Ide.cMunFG); },
     "270-Rejeição: Código Município do Fato Gerador: dígito inválido"},
    {[](const TPassagem& p) { return UFDoMunicipio(p.NFe.Ide.cMunFG) != SiglaParaCodigoUF(p.NFe.Emit.EnderEmit.UF); },
     "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"},
    {[](const TPassagem& p) {
         const TpcnTipoEmissao t = p.NFe.Ide.tpEmis;
         // A document marked for SCAN or SVC must not go out while the component itself is set to
         // normal emission. The next two rules check the opposite direction, from the
         // configuration to the document.
         return (t == teSCAN || EmissaoContingenciaSVC(t)) && p.Config.Geral().FormaEmissao == teNormal;
     },
     "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"},
    {[](const TPassagem& p) { return p.NFe.Ide.tpEmis != teSCAN && p.Config.Geral().FormaEmissao == teSCAN; },
     "571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN"},
    {[](const TPassagem& p) {
         // Either SVC type satisfies either SVC setting: a document marked teSVCRS passes while
         // the component is set to teSVCAN.
         return EmissaoContingenciaSVC(p.Config.Geral().FormaEmissao) && !EmissaoContingenciaSVC(p.NFe.Ide.tpEmis);
     },
     "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"},
    {[](const TPassagem& p) { return p.Config.WebServices().Ambiente != p.NFe.Ide.tpAmb; },
     "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do "
     "ambiente do Web Service)"},
    {[](const TPassagem& p) {
         const TpcnProcessoEmissao e = p.NFe.Ide.procEmi;
         // Applies only to the two stand-alone issuing processes, for which normal emission is the
         // one accepted type.
         return (e == peAvulsaFisco || e == peAvulsaContribuinte) && p.NFe.Ide.tpEmis != teNormal;
     },
     "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"},
    {[](const TPassagem& p) {
         // A date of 0 means no contingency start was given. Either the reason or the date is
         // enough to break the rule.
         return p.NFe.Ide.tpEmis == teNormal && (!p.NFe.Ide.xJust.empty() || p.NFe.Ide.dhCont != 0);
     },
     "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal"},
    {[](const TPassagem& p) {
         const TpcnTipoEmissao t = p.NFe.Ide.tpEmis;
         // The counterpart of rule 556: these three emission types need a reason text, though this
         // test does not ask for the date.
         return (t == teContingencia || t == teFSDA || t == teOffLine) && p.NFe.Ide.xJust.empty();
     },
     "557-A Justificativa de entrada em contingência deve ser informada"},
    {[](const TPassagem& p) { return p.NFe.Ide.dhCont > p.Limite; },
     "558-Rejeição: Data de entrada em contingência posterior a data de recebimento"},
    {[](const TPassagem& p) { return p.NFe.Ide.dhCont > 0 && p.Limite - p.NFe.Ide.dhCont > 30; },
     "569-Rejeição: Data de entrada em contingência muito atrasada"},
    {[](const TPassagem& p) { return !CNPJouCPFValido(p.NFe.Emit.CNPJCPF); },
     "207-Rejeição: CNPJ do emitente inválido"},
    {[](const TPassagem& p) { return !MunicipioValido(p.NFe.Emit.EnderEmit.cMun); },
     "272-Rejeição: Código Município do Emitente: dígito inválido"},
    {[](const TPassagem& p) {
         const TenderEmit& e = p.NFe.Emit.EnderEmit;
         // Both sides are numeric state codes: the head of the municipality code against the code
         // looked up from the state's letters.
         return UFDoMunicipio(e.cMun) != SiglaParaCodigoUF(e.UF);
     },
     "273-Rejeição: Código Município do Emitente: difere da UF do emitente"},
    {[](const TPassagem& p) { return p.NFe.Emit.IE.empty(); }, "229-Rejeição: IE do emitente não informada"},
    {[](const TPassagem& p) { return !InscricaoEstadualValida(p.NFe.Emit.IE, p.NFe.Emit.EnderEmit.UF); },
     "209-Rejeição: IE do emitente inválida "},
    {[](const TPassagem& p) {
         // The length test leaves an 11-digit CPF out of the CNPJ check; for the NF-e table, rule
         // 237 checks the CPF.
         return SomenteDigitos(p.NFe.Dest.CNPJCPF).size() > 13 && !CNPJValido(p.NFe.Dest.CNPJCPF);
     },
     "208-Rejeição: CNPJ do destinatário inválido"},
    {[](const TPassagem& p) { return p.NFe.Retirada.UF == "EX" && p.NFe.Retirada.cMun != 9999999; },
     "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\""},
    {[](const TPassagem& p) {
         const TRetirada& r = p.NFe.Retirada;
         // The pick-up place is optional, so the code is checked only when a municipality name is
         // given. Abroad the fixed code 9999999 applies, which rule 513 tests.
         return r.UF != "EX" && !r.xMun.empty() && !MunicipioValido(r.cMun);
     },
     "276-Rejeição: Código Município do Local de Retirada: dígito inválido"},
    {[](const TPassagem& p) {
         const TRetirada& r = p.NFe.Retirada;
         // Needs both the state and a code above 0, so a half-filled block is not compared. EX
         // gets no exception here: 9999999 gives 99, which has to match the code looked up for EX.
         return !r.UF.empty() && r.cMun > 0 && UFDoMunicipio(r.cMun) != SiglaParaCodigoUF(r.UF);
     },
     "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada"},
    {[](const TPassagem& p) { return p.NFe.Entrega.UF == "EX" && p.NFe.Entrega.cMun != 9999999; },
     "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\""},
    {[](const TPassagem& p) {
         const TEntrega& e = p.NFe.Entrega;
         // Same condition as for the pick-up place: an empty delivery block passes, and EX is left
         // to rule 515.
         return e.UF != "EX" && !e.xMun.empty() && !MunicipioValido(e.cMun);
     },
     "278-Rejeição: Código Município do Local de Entrega: dígito inválido"},
    {[](const TPassagem& p) {
         const TEntrega& e = p.NFe.Entrega;
         return !e.UF.empty() && e.cMun > 0 && UFDoMunicipio(e.cMun) != SiglaParaCodigoUF(e.UF);
     },
     "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"},
    {[](const TPassagem& p) {
         const std::string& d = p.NFe.Transp.Transporta.CNPJCPF;
         // A carrier is optional, so an empty document passes; a long one must be a valid CNPJ.
         return Preenchido(d) && QuantosDigitos(d) > 13 && !CNPJValido(d);
     },
     "542-Rejeição: CNPJ do Transportador inválido"},
    {[](const TPassagem& p) {
         const std::string& d = p.NFe.Transp.Transporta.CNPJCPF;
         // Up to 11 digits the document is taken for a CPF, so a short one, say 9 digits, is
         // checked as a CPF too.
         return Preenchido(d) && QuantosDigitos(d) <= 11 && !CPFValido(d);
     },
     "543-Rejeição: CPF do Transportador inválido"},
    {[](const TPassagem& p) {
         const TTransporta& t = p.NFe.Transp.Transporta;
         // The state is needed because the next rule checks the registration against that state's
         // own format.
         return Preenchido(t.IE) && !Preenchido(t.UF);
     },
     "559-Rejeição: UF do Transportador não informada"},
    {[](const TPassagem& p) {
         const TTransporta& t = p.NFe.Transp.Transporta;
         return Preenchido(t.IE) && !InscricaoEstadualValida(t.IE, t.UF);
     },
     "544-Rejeição: IE do Transportador inválida"},
};

// Applied to NFC-e alone. Many rows refuse groups that only an NF-e may carry, so a field newly
// allowed for NFC-e has to be taken out of the matching test.
const TRegraDocumento RegrasNFCe[] = {
    {[](const TPassagem& p) {
         const TpcnTipoEmissao t = p.NFe.Ide.tpEmis;
         // The limit is now plus five minutes, so taking ten off leaves now minus five. At 12:00
         // the limit is 12:05 and the bound 11:55: a document issued at 11:54 is late, one issued
         // at 11:56 is not. Off-line and the other contingency types are exempt, as they are sent
         // later by nature.
         return p.Limite - 10 * UmMinuto > p.NFe.Ide.dEmi &&
                (t == teNormal || t == teSCAN || EmissaoContingenciaSVC(t));
     },
     "704-Rejeição: NFC-e com Data-Hora de emissão atrasada"},
    {[](const TPassagem& p) { return p.NFe.Ide.dSaiEnt != 0; }, "705-Rejeição: NFC-e com data de entrada/saída"},
    {[](const TPassagem& p) { return p.NFe.Ide.tpNF == tnEntrada; }, "706-Rejeição: NFC-e para operação de entrada"},
    {[](const TPassagem& p) { return p.NFe.Ide.idDest != doInterna; },
     "707-NFC-e para operação interestadual ou com o exterior"},
    {[](const TPassagem& p) { return p.NFe.Ide.tpImp != tiNFCe && p.NFe.Ide.tpImp != tiMsgEletronica; },
     "709-Rejeição: NFC-e com formato de DANFE inválido"},
    {[](const TPassagem& p) { return p.NFe.Ide.tpEmis == teOffLine && p.NFe.Emit.EnderEmit.UF == "SP"; },
     "712-Rejeição: NF-e com contingência off-line"},
    {[](const TPassagem& p) { return p.NFe.Ide.tpEmis == teSCAN; }, "782-Rejeição: NFC-e não é autorizada pelo SCAN"},
    {[](const TPassagem& p) { return EmissaoContingenciaSVC(p.NFe.Ide.tpEmis); },
     "783-Rejeição: NFC-e não é autorizada pela SVC"},
    {[](const TPassagem& p) { return p.NFe.Ide.finNFe != fnNormal; },
     "715-Rejeição: Rejeição: NFC-e com finalidade inválida"},
    {[](const TPassagem& p) { return p.NFe.Ide.indFinal == cfNao; },
     "716-Rejeição: NFC-e em operação não destinada a consumidor final"},
    {[](const TPassagem& p) { return p.NFe.Ide.indPres != pcPresencial && !EntregaDomicilio(p); },
     "717-Rejeição: NFC-e em operação não presencial"},
    {[](const TPassagem& p) {
         // The state list matters only for home delivery. Its single entry XX is no state, so the
         // loop finds no match until a real abbreviation is added.
         if (!EntregaDomicilio(p)) return false;
         for (const char* uf : UFsSemEntregaDomicilio)
             if (p.NFe.Emit.EnderEmit.UF == uf) return true;
         return false;
     },
     "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF"},
    {[](const TPassagem& p) { return p.NFe.Ide.NFref.Count() > 0; },
     "708-Rejeição: NFC-e não pode referenciar documento fiscal"},
    {[](const TPassagem& p) { return Preenchido(p.NFe.Emit.IEST); },
     "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"},
    {[](const TPassagem& p) {
         // One street is enough, from either the delivery place or the recipient's address; the
         // rule breaks only when both are blank.
         return EntregaDomicilio(p) && !Preenchido(p.NFe.Entrega.xLgr) && !Preenchido(p.NFe.Dest.EnderDest.xLgr);
     },
     "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário"},
    {[](const TPassagem& p) { return p.NFe.Dest.indIEDest != inNaoContribuinte; },
     "789-Rejeição: NFC-e para destinatário contribuinte de ICMS"},
    {[](const TPassagem& p) { return Preenchido(p.NFe.Dest.IE); },
     "729-Rejeição: NFC-e com informação da IE do destinatário"},
    {[](const TPassagem& p) { return Preenchido(p.NFe.Dest.ISUF); }, "730-Rejeição: NFC-e com Inscrição Suframa"},
    {[](const TPassagem& p) { return p.NFe.Transp.modFrete != mfSemFrete && !EntregaDomicilio(p); },
     "753-Rejeição: NFC-e com Frete"},
    {[](const TPassagem& p) { return !EntregaDomicilio(p) && ComTransportador(p.NFe.Transp.Transporta); },
     "754-Rejeição: NFC-e com dados do Transportador"},
    {[](const TPassagem& p) {
         const TTransporta& t = p.NFe.Transp.Transporta;
         // With home delivery both the carrier's document and name must be present; either one
         // missing breaks the rule.
         return EntregaDomicilio(p) && (!Preenchido(t.CNPJCPF) || !Preenchido(t.xNome));
     },
     "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"},
    {[](const TPassagem& p) {
         const TretTransp& r = p.NFe.Transp.retTransp;
         // Any single value above zero, or a filled CFOP, counts as withheld transport tax, so the
         // group has to be wholly empty.
         return r.vServ > 0 || r.vBCRet > 0 || r.pICMSRet > 0 || r.vICMSRet > 0 || Preenchido(r.CFOP) || r.cMunFG > 0;
     },
     "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"},
    {[](const TPassagem& p) { return ComVeiculo(p.NFe.Transp); },
     "756-Rejeição: NFC-e com dados do veículo de Transporte"},
    {[](const TPassagem& p) { return p.NFe.Transp.Reboque.Count() > 0; },
     "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"},
    {[](const TPassagem& p) { return Preenchido(p.NFe.Transp.vagao); },
     "758-Rejeição: NFC-e com dados do Vagão de Transporte"},
    {[](const TPassagem& p) { return Preenchido(p.NFe.Transp.balsa); },
     "759-Rejeição: NFC-e com dados da Balsa de Transporte"},
    {[](const TPassagem& p) {
         const TCobr& c = p.NFe.Cobr;
         // Covers invoice and instalments together: one instalment breaks the rule even when the
         // invoice fields are all empty.
         return Preenchido(c.Fat.nFat) || c.Fat.vOrig > 0 || c.Fat.vDesc > 0 || c.Fat.vLiq > 0 || c.Dup.Count() > 0;
     },
     "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"},
    {[](const TPassagem& p) { return p.NFe.pag.Count() == 0; },
     "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento"},
    {[](const TPassagem& p) {
         const TCompra& c = p.NFe.compra;
         // Joining the trimmed texts gives an empty string only when all three are blank, so
         // spaces alone do not count as purchase data.
         return !(Trim(c.xNEmp) + Trim(c.xPed) + Trim(c.xCont)).empty();
     },
     "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)"},
    {[](const TPassagem& p) {
         const TCana& c = p.NFe.cana;
         return Preenchido(c.safra) || Preenchido(c.ref) || c.fordia.Count() > 0 || c.deduc.Count() > 0;
     },
     "763-Rejeição: NFC-e com dados de aquisição de Cana"},
};

// Applied to model 55 in any version. An exit date of 0 means none was given: the two rules that
// look for a date too early have to exclude it, while in rule 504 subtracting the limit from 0 is
// far below 30 and needs no such guard.
const TRegraDocumento RegrasNFe[] = {
    {[](const TPassagem& p) { return p.NFe.Ide.dSaiEnt - p.Limite > 30; },
     "504-Rejeição: Data de Entrada/Saída posterior ao permitido"},
    {[](const TPassagem& p) { return p.NFe.Ide.dSaiEnt != 0 && p.Limite - p.NFe.Ide.dSaiEnt > 30; },
     "505-Rejeição: Data de Entrada/Saída anterior ao permitido"},
    {[](const TPassagem& p) { return p.NFe.Ide.dSaiEnt != 0 && p.NFe.Ide.dSaiEnt < p.NFe.Ide.dEmi; },
     "506-Rejeição: Data de Saída menor que a Data de Emissão"},
    {[](const TPassagem& p) { return p.NFe.Ide.tpImp == tiNFCe || p.NFe.Ide.tpImp == tiMsgEletronica; },
     "710-Rejeição: NF-e com formato de DANFE inválido"},
    {[](const TPassagem& p) { return p.NFe.Ide.tpEmis == teOffLine; }, "711-Rejeição: NF-e com contingência off-line"},
    {[](const TPassagem& p) { return Complementar(p) && p.NFe.Ide.NFref.Count() == 0; },
     "254-Rejeição: NF-e complementar não possui NF referenciada"},
    {[](const TPassagem& p) { return Complementar(p) && p.NFe.Ide.NFref.Count() > 1; },
     "255-Rejeição: NF-e complementar possui mais de uma NF referenciada"},
    {[](const TPassagem& p) {
         const TNFrefCollectionItem* r = ReferenciaUnica(p);
         const std::string& emitente = p.NFe.Emit.CNPJCPF;
         // Only the kind of reference that is filled is compared, since an empty CNPJ is skipped.
         // The numbers are compared as written, so both have to be in the same format, with or
         // without punctuation.
         return r && ((!r->RefNF.CNPJ.empty() && r->RefNF.CNPJ != emitente) ||
                      (!r->RefNFP.CNPJCPF.empty() && r->RefNFP.CNPJCPF != emitente));
     },
     "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"},
    {[](const TPassagem& p) {
         const TNFrefCollectionItem* r = ReferenciaUnica(p);
         const int uf = SiglaParaCodigoUF(p.NFe.Emit.EnderEmit.UF);
         // A number above 0 shows which kind of reference is in use; without this the state code
         // of the unused kind would be compared as well.
         return r && ((r->RefNF.nNF > 0 && r->RefNF.cUF != uf) || (r->RefNFP.nNF > 0 && r->RefNFP.cUF != uf));
     },
     "678-Rejeição: NF referenciada com UF diferente da NF-e complementar"},
    {[](const TPassagem& p) { return p.NFe.Ide.finNFe == fnDevolucao && p.NFe.Ide.NFref.Count() == 0; },
     "321-Rejeição: NF-e devolução não possui NF referenciada"},
    {[](const TPassagem& p) { return EntregaDomicilio(p); },
     "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"},
    {[](const TPassagem& p) {
         const size_t digitos = QuantosDigitos(p.NFe.Dest.CNPJCPF);
         // No digits means no CPF to check, as with a foreign recipient; more than 11 is left to
         // rule 208.
         return digitos > 0 && digitos <= 11 && !CPFValido(p.NFe.Dest.CNPJCPF);
     },
     "237-Rejeição: CPF do destinatário inválido"},
    {[](const TPassagem& p) { return p.NFe.Ide.idDest == doInterestadual && !Preenchido(p.NFe.Dest.CNPJCPF); },
     "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"},
    {[](const TPassagem& p) {
         // A foreign identification in a domestic operation is accepted only for a final consumer.
         return p.NFe.Ide.idDest == doInterna && Preenchido(p.NFe.Dest.idEstrangeiro) &&
                p.NFe.Ide.indFinal != cfConsumidorFinal;
     },
     "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final"},
    {[](const TPassagem& p) { return !Preenchido(p.NFe.Dest.xNome); }, "724-Rejeição: NF-e sem o nome do destinatário"},
    {[](const TPassagem& p) { return !Preenchido(p.NFe.Dest.EnderDest.xLgr); },
     "726-Rejeição: NF-e sem a informação de endereço do destinatário"},
    // A recipient abroad has the municipality code 9999999; a domestic code the authority checks itself.
    {[](const TPassagem& p) { return p.NFe.Dest.EnderDest.UF == "EX" && p.NFe.Dest.EnderDest.cMun != 9999999; },
     "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior"},
    {[](const TPassagem& p) { return p.NFe.Ide.idDest == doExterior && p.NFe.Dest.EnderDest.UF != "EX"; },
     "727-Rejeição: Operação com Exterior e UF diferente de EX"},
    {[](const TPassagem& p) { return p.NFe.Ide.idDest == doInterestadual && p.NFe.Dest.EnderDest.UF == "EX"; },
     "771-Rejeição: Operação Interestadual e UF de destino com EX"},
    {[](const TPassagem& p) {
         // A buyer from another state may still make a domestic purchase in person, so the states
         // are compared only when the sale was not made on the spot.
         return p.NFe.Ide.idDest == doInterna && p.NFe.Dest.EnderDest.UF != p.NFe.Emit.EnderEmit.UF &&
                p.NFe.Ide.indPres != pcPresencial;
     },
     "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial"},
    {[](const TPassagem& p) { return p.NFe.Ide.idDest == doExterior && p.NFe.Dest.indIEDest != inNaoContribuinte; },
     "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"},
    {[](const TPassagem& p) { return p.Versao() >= 4.00 && p.NFe.pag.Count() == 0; },
     "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"},
    {[](const TPassagem& p) { return p.Versao() < 4.00 && p.NFe.pag.Count() > 0; },
     "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"},
};

// Kept apart from RegrasNFe because these rows apply from version 4.00 on; AplicarRegrasDocumento
// makes that choice, not the rows themselves.
const TRegraDocumento RegrasNFe400[] = {
    {[](const TPassagem& p) {
         return p.NFe.Ide.indPres == pcPresencialForaEstabelecimento && p.NFe.Ide.NFref.Count() == 0;
     },
     "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF "
     "referenciada"},
    {[](const TPassagem& p) {
         // Interstate operations may carry neither the vehicle nor trailers; one trailer without a
         // vehicle is enough to break the rule.
         return p.NFe.Ide.idDest == doInterestadual && (ComVeiculo(p.NFe.Transp) || p.NFe.Transp.Reboque.Count() > 0);
     },
     "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"},
};

const TRegraDocumento RegrasFatura[] = {
    {[](const TPassagem& p) { return p.NFe.Cobr.Fat.vDesc > p.NFe.Cobr.Fat.vOrig; },
     "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura"},
    {[](const TPassagem& p) {
         const TFat& f = p.NFe.Cobr.Fat;
         // Fixo turns the amounts into whole numbers, so the subtraction carries no binary
         // rounding residue. With 1000.00 less 50.00 the net must be 950.00; an invoice left at
         // zero passes as 0 = 0 - 0.
         return Fixo(f.vLiq) != Fixo(f.vOrig) - Fixo(f.vDesc);
     },
     "896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto"},
};

// Each instalment against the one before it (for the first, the day of issue).
const TRegra<TDupCollectionItem, TDateTime> RegrasParcela[] = {
    {[](const TPassagem&, const TDupCollectionItem& d, const TDateTime&) { return d.nDup.empty(); },
     "857-Rejeição: Número da parcela inválido ou não informado"},
    {[](const TPassagem& p, const TDupCollectionItem& d, const TDateTime&) { return d.dVenc < DateOf(p.NFe.Ide.dEmi); },
     "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão"},
    {[](const TPassagem&, const TDupCollectionItem& d, const TDateTime& anterior) { return d.dVenc < anterior; },
     "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela "
     "anterior"},
};

const TRegra<int64_t> RegrasParcelas[] = {
    {[](const TPassagem& p, const int64_t& soma) {
         const TFat& f = p.NFe.Cobr.Fat;
         // Needs at least one instalment. With an original value of 300.00, no discount and three
         // instalments of 100.00, 100.00 and 99.99, the sum 299.99 falls short and breaks the
         // rule. The second comparison still works when the net value was left at 0.
         return p.NFe.Cobr.Dup.Count() > 0 &&
                ((f.vLiq > 0 && Fixo(f.vLiq) > soma) || soma < Fixo(f.vOrig) - Fixo(f.vDesc));
     },
     "872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura"},
};

const TRegra<TautXMLCollectionItem> RegrasAutXML[] = {
    {[](const TPassagem&, const TautXMLCollectionItem& a) {
         // Together with the next row this splits the entries at 11 digits, so each is checked
         // either as a CPF or as a CNPJ, never as both.
         return QuantosDigitos(a.CNPJCPF) <= 11 && !CPFValido(a.CNPJCPF);
     },
     "325-Rejeição: CPF autorizado para download inválido"},
    {[](const TPassagem&, const TautXMLCollectionItem& a) {
         return QuantosDigitos(a.CNPJCPF) > 11 && !CNPJValido(a.CNPJCPF);
     },
     "323-Rejeição: CNPJ autorizado para download inválido"},
};

// Checks the invoice, then each instalment in list order, then their sum. The order of the list
// matters, since each due date is measured against the one before it.
void AplicarRegrasCobranca(TPassagem& P) {
    Aplicar(P, RegrasFatura, "");
    // The time of day is dropped so that an instalment due on the day of issue passes: issued on
    // the 10th at 15:30, due on the 10th at 00:00 would otherwise be earlier.
    TDateTime anterior = DateOf(P.NFe.Ide.dEmi);
    int64_t soma = 0;
    for (const TDupCollectionItem& parcela : P.NFe.Cobr.Dup) {
        Aplicar(P, RegrasParcela, "", parcela, anterior);
        // Moved on only after the rules have run, or each instalment would be compared with
        // itself. Equal due dates pass.
        anterior = parcela.dVenc;
        soma += Fixo(parcela.vDup);
    }
    // Has to follow the loop, when the sum holds every instalment.
    Aplicar(P, RegrasParcelas, "", soma);
}

}  // namespace

// Rebuilds the access key from the document's fields and compares it with the Id. Serves both rule
// 502 and ValidarConcatChave.
bool ChaveConfereComCampos(const TNFe& NFe) {
    const TIde& ide = NFe.Ide;
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(ide.dEmi, ano, mes, dia);
    // The parts follow the key's fixed layout: 2 + 2 + 2 + 14 + 2 + 3 + 9 + 1 + 8 = 43 digits. A
    // year 2024 enters as 24, series 1 as 001, and an 11-digit CPF gets three leading zeros to
    // fill the 14 places. Changing one width would shift everything after it.
    const std::string campos = NumeroComZeros(ide.cUF, 2) + NumeroComZeros(ano % 100, 2) + NumeroComZeros(mes, 2) +
                               ZerosEsquerda(SomenteDigitos(NFe.Emit.CNPJCPF), 14) + NumeroComZeros(ide.modelo, 2) +
                               NumeroComZeros(ide.serie, 3) + NumeroComZeros(ide.nNF, 9) +
                               TipoEmissaoToStr(ide.tpEmis) + NumeroComZeros(ide.cNF, 8);
    // Only the leading part is compared, so the check digit in 44th place stays out; rule 253
    // tests that. An empty Id does not match.
    return SomenteDigitos(NFe.infNFe.ID).compare(0, campos.size(), campos) == 0;
}

// A document that is neither NFC-e nor model 55 gets only the common rules and those on download
// permissions.
void AplicarRegrasDocumento(TPassagem& P) {
    Aplicar(P, RegrasTodos, "");
    const TIde& ide = P.NFe.Ide;
    if (P.NFCe()) {
        Aplicar(P, RegrasNFCe, "");
    } else if (ide.modelo == 55) {
        Aplicar(P, RegrasNFe, "");
        if (P.Versao() >= 4.00) {
            Aplicar(P, RegrasNFe400, "");
            // Invoice and instalments are checked only for normal and complementary documents;
            // other purposes, such as returns, skip the billing rules.
            if (ide.finNFe == fnNormal || ide.finNFe == fnComplementar) AplicarRegrasCobranca(P);
        }
    }
    // Runs for every model, once per entry, and does nothing when the list is empty.
    for (const TautXMLCollectionItem& autorizado : P.NFe.autXML) Aplicar(P, RegrasAutXML, "", autorizado);
}

}  // namespace regras

bool NotaFiscal::ValidarConcatChave() const { return regras::ChaveConfereComCampos(NFe); }

// Runs all the rules on the current model and keeps the text in FErroRegrasdeNegocios, headed by
// the document number. Returns true when no rule added a message.
bool NotaFiscal::ValidarRegrasdeNegocios() {
    const TDateTime agora = DataHoraFusoConfigurado(Componente());
    // The time is read once, so all the rules judge against the same moment. The limit adds 5
    // minutes as a fraction of a day, 5 / 1440.
    regras::TPassagem passagem{NFe, Configuracoes(), agora, agora + 5.0 / (24 * 60), ""};
    regras::AplicarRegrasDocumento(passagem);
    // Uses the same TPassagem, so its messages join those of the document rules in one text.
    regras::AplicarRegrasItensTotaisPagamentos(passagem);
    // Cleared on each run, so that a corrected document does not keep the messages of an earlier
    // check.
    FErroRegrasdeNegocios.clear();
    if (!passagem.Erros.empty())
        FErroRegrasdeNegocios =
            "Erro(s) nas Regras de negócios da nota: " + std::to_string(NFe.Ide.nNF) + "\r\n" + passagem.Erros;
    return passagem.Erros.empty();
}

}  // namespace nfe
