/*
 * Builds the CT-e model in memory from the record's row, its invoice lines, the company's row and
 * the window's values. PreencherModeloCTe runs one filler per group of the document, all writing
 * into the same TCTe, and reports the gauge between them. Fillers share the cursor of Itens: those
 * that need the first line go to it themselves, and the cargo filler leaves it past the last. The
 * payer filler also writes back into Nota. Required numbers go through TextoInteiro and
 * TextoNumero, which turn a blank or malformed text into an EConvertError that names the datum and
 * ends the filling midway.
 */
#include "app/cte/registro/ModeloCTe.h"

#include <algorithm>

#include "app/base/Arredondamento.h"
#include "app/base/CamposDataSet.h"
#include "app/base/ClientesNFe.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/RotinasGerais.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"
#include "fiscal/cte/pcteCTe.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace cte {
namespace {

// The whole numbers of the model, named as the clerk knows them.
namespace numeros {
constexpr TNumeroCTe Cfop{"CFOP do CT-e", "o CT-e"};
constexpr TNumeroCTe Serie{"Número de série do CT-e", "o CT-e"};
constexpr TNumeroCTe NumeroCTe{"Número do CT-e", "o CT-e"};
// Both texts are pieces of the message TextoInteiro raises. A blank Codcidade, for instance, gives
// "Código do município da empresa não informado: preencha o cadastro da empresa", so Onde needs
// its article to read well after "preencha".
constexpr TNumeroCTe MunicipioEmpresa{"Código do município da empresa", "o cadastro da empresa"};
constexpr TNumeroCTe CepEmpresa{"CEP da empresa", "o cadastro da empresa"};
constexpr TNumeroCTe MunicipioInicio{"Código do município de início da prestação", "a cidade de origem do CT-e"};
constexpr TNumeroCTe MunicipioRemetente{"Código do município do remetente", "o endereço do remetente no CT-e"};
constexpr TNumeroCTe CepRemetente{"CEP do remetente", "o endereço do remetente no CT-e"};
constexpr TNumeroCTe MunicipioDestinatario{"Código do município do destinatário", "a nota fiscal transportada"};
constexpr TNumeroCTe CepDestinatario{"CEP do destinatário", "a nota fiscal transportada"};
constexpr TNumeroCTe PaisDestinatario{"Código do país do destinatário no exterior", "a nota fiscal transportada"};
}  // namespace numeros

std::string Aparado(TDataSet& D, const char* Coluna) { return Trim(Campo(D, Coluna)); }
// Keeps the digits alone: "01001-000" becomes "01001000". Letters are dropped too, so an
// alphanumeric CNPJ has to go through Documento to stay whole.
std::string Digitos(TDataSet& D, const char* Coluna) { return ApenasNumeros(Campo(D, Coluna)); }
// A CNPJ or CPF as the registries keep it: an alphanumeric CNPJ whole, any other number its digits.
std::string Documento(TDataSet& D, const char* Coluna) { return CNPJCPFLimpo(Campo(D, Coluna)); }

// A blank column is an error unless the caller passes VazioEZero; Legenda is the name the clerk
// sees in that error.
double Numero(TDataSet& D, const char* Coluna, const char* Legenda, bool VazioEZero = false) {
    return TextoNumero(Campo(D, Coluna), Legenda, VazioEZero);
}

// Amounts keep their float value; "2 decimals" ones are rounded to cents (R2) first.
double Valor(TDataSet& D, const char* Coluna) { return D.FieldByName(Coluna).AsFloat(); }
double Valor2(TDataSet& D, const char* Coluna) { return ArredondaR2(Valor(D, Coluna)); }

// Identification comes from all four sources: number, series and dates from Nota, the sending city
// from Empresa, the start city from the window and the final city from the first line of Itens, on
// which the cursor is left.
void PreencherIde(TCTe& CTe, TDataSet& Nota, TDataSet& Itens, TDataSet& Empresa, const TJanelaCTe& J) {
    TIde& ide = CTe.ide;
    CTe.infCTe.versao = 3.00;
    ide.cUF = SiglaUFToCUF(Campo(Empresa, "Estado"));
    ide.CFOP = ColunaInteira(Nota, "Cfop", numeros::Cfop);
    ide.natOp = Campo(Nota, "NaturezaOp");
    // The text must match exactly. With any other condition neither assignment runs and forPag
    // keeps the value the model arrived with.
    const std::string condicao = Campo(Nota, "CondicaoPag");
    if (condicao == "A VISTA") ide.forPag = fpPago;
    if (condicao == "A PRAZO") ide.forPag = fpAPagar;
    ide.modelo = 57;
    ide.serie = ColunaInteira(Nota, "Serie", numeros::Serie);
    ide.nCT = ColunaInteira(Nota, "NotaFiscal", numeros::NumeroCTe);
    // Derived from nCT, so it has to stay below the line that reads the number.
    ide.cCT = CodigoNumericoDoNumero(ide.nCT);
    // Only the day is kept: an emission stored at 14:35 goes into the model as midnight of that
    // date.
    ide.dhEmi = DateOf(Nota.FieldByName("DataEmissao").AsDateTime());
    ide.tpImp = tiRetrato;
    // The list position is cast straight to the enum with no range check, so the window's list
    // must keep the order of TpcnTipoEmissao.
    ide.tpEmis = static_cast<TpcnTipoEmissao>(J.FormaEmissao);
    ide.tpAmb = J.Homologacao ? taHomologacao : taProducao;
    constexpr std::pair<const char*, TpcteTipoCTe> Tipos[] = {{"0 - Normal", tcNormal},
                                                              {"1 - Complementar", tcComplemento},
                                                              {"2 - Anulacao", tcAnulacao},
                                                              {"3 - Substituto", tcSubstituto}};
    // The whole text is compared, digit and dash included, so these strings must equal what the
    // record stores. Without a match tpCTe is left as it was.
    for (const auto& [texto, tipo] : Tipos)
        if (Campo(Nota, "REPRES_PED") == texto) ide.tpCTe = tipo;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "3.0";
    ide.cMunEnv = ColunaInteira(Empresa, "Codcidade", numeros::MunicipioEmpresa);
    ide.xMunEnv = Aparado(Empresa, "Cidade");
    ide.UFEnv = Aparado(Empresa, "Estado");
    ide.modal = mdRodoviario;
    ide.tpServ = tsNormal;
    ide.cMunIni = TextoInteiro(J.cMunIni, numeros::MunicipioInicio);
    ide.xMunIni = J.xMunIni;
    ide.UFIni = J.UFIni;
    // The final city is read from the current line, and the caller may have left the cursor
    // anywhere, so it is moved to the first line before the three reads below.
    Itens.First();
    // Referencia holds the city's code, FCI its name and Modbc its state. This read is made for a
    // recipient abroad as well, so the column must hold an integer even when PreencherDest later
    // ignores it.
    ide.cMunFim = ColunaInteira(Itens, "Referencia", numeros::MunicipioDestinatario);
    ide.xMunFim = Campo(Itens, "FCI");
    ide.UFFim = Campo(Itens, "Modbc");
    ide.retira = rtSim;
    ide.xDetRetira.clear();
    ide.indGlobalizado = tiNao;
}

// The payers by their position in the payer list.
constexpr std::pair<const char*, TpcteTomador> Tomadores[] = {{"Remetente", tmRemetente},
                                                              {"Expedidor", tmExpedidor},
                                                              {"Recebedor", tmRecebedor},
                                                              {"Destinatario", tmDestinatario},
                                                              {"Outros", tmOutros}};

// Matches Campo4 against the payer list and records who pays the freight. The four parties already
// in the document need just their position in toma03; "Outros" has its whole identity written into
// toma4. Nota must be in edit state, since FretePorConta is set on the way.
void PreencherTomador(TCTe& CTe, TDataSet& Nota, TDataSet& Itens, const TJanelaCTe& J) {
    const std::string tomador = Campo(Nota, "Campo4");
    const auto* achado =
        std::find_if(std::begin(Tomadores), std::end(Tomadores), [&](const auto& t) { return tomador == t.first; });
    // An empty or unlisted payer leaves both the model's payer and the record's FretePorConta
    // untouched.
    if (achado == std::end(Tomadores)) return;
    const TpcteTomador toma = achado->second;
    // "Remetente" and "Expedidor" store "0"; "Recebedor", "Destinatario" and "Outros" store "1".
    Nota.FieldByName("FretePorConta").SetAsString(toma == tmRemetente || toma == tmExpedidor ? "0" : "1");
    if (toma != tmOutros) {
        CTe.ide.toma03.Toma = toma;
        if (toma == tmDestinatario) {
            Itens.First();
            // The recipient counts as a non-contributor when its document is a valid CPF or when
            // NITEMPED, the column PreencherDest reads as its state registration, is empty.
            // indIEToma is set for this payer alone.
            const bool naoContribuinte = ValidaCPF(Digitos(Itens, "XPED")) || Campo(Itens, "NITEMPED").empty();
            CTe.ide.indIEToma = naoContribuinte ? inNaoContribuinte : inContribuinte;
        }
        return;
    }
    // The identity of "Outros" comes from the same columns of Nota and the same window city that
    // PreencherRem uses for the sender, which is why the errors raised here name the sender's
    // data.
    TToma4& t = CTe.ide.toma4;
    t.toma = tmOutros;
    t.CNPJCPF = Campo(Nota, "Cnpj/Cpf");
    t.IE = Campo(Nota, "InscEstadual");
    t.xNome = Campo(Nota, "RazaoSocial");
    t.xFant = Campo(Nota, "Fantasia");
    t.fone = Campo(Nota, "Fone/Fax");
    t.enderToma.xLgr = Campo(Nota, "Endereco");
    t.enderToma.nro = NumeroPreenchido(Campo(Nota, "Num"));
    t.enderToma.xCpl.clear();
    t.enderToma.xBairro = Campo(Nota, "Bairro/Distrito");
    t.enderToma.cMun = TextoInteiro(J.codmunnormal, numeros::MunicipioRemetente);
    t.enderToma.xMun = J.cidadenormal;
    // The mask is removed before the conversion: "01001-000" becomes "01001000" and then 1001000.
    // A text without a single digit ends up empty and is reported as not filled in.
    t.enderToma.CEP = TextoInteiro(Digitos(Nota, "Cep"), numeros::CepRemetente);
    t.enderToma.UF = J.ufnormal;
    t.enderToma.cPais = 1058;
    t.enderToma.xPais = "BRASIL";
    t.email.clear();
}

// Declares the delivery free of date and hour. The kind is set twice, in the selector (TipoData,
// TipoHora) and inside the group it selects, and the two must agree. OPCIONAL goes into xObs as it
// stands, with the vehicle text it may end in.
void PreencherCompl(TCTe& CTe, TDataSet& Nota) {
    CTe.compl_.fluxo.xOrig.clear();
    CTe.compl_.Entrega.TipoData = tdSemData;
    CTe.compl_.Entrega.semData.tpPer = tdSemData;
    CTe.compl_.Entrega.TipoHora = thSemHorario;
    CTe.compl_.Entrega.semHora.tpHor = thSemHorario;
    CTe.compl_.xObs = Campo(Nota, "OPCIONAL");
}

// Issuer data come from the company's row, trimmed. The registration loses its punctuation, and
// Codcidade and Cep must be filled in or the conversion raises.
void PreencherEmit(TCTe& CTe, TDataSet& Empresa) {
    TEmit& e = CTe.emit;
    e.CNPJ = Documento(Empresa, "CNPJ");
    e.IE = ApenasNumeros(Aparado(Empresa, "InscEstadual"));
    e.xNome = Aparado(Empresa, "Nome");
    e.xFant = Aparado(Empresa, "Fantasia");
    e.enderEmit.xLgr = Aparado(Empresa, "Endereco");
    e.enderEmit.nro = NumeroPreenchido(Aparado(Empresa, "Num"));
    e.enderEmit.xCpl = Aparado(Empresa, "Complemento");
    e.enderEmit.xBairro = Aparado(Empresa, "Bairro");
    e.enderEmit.cMun = TextoInteiro(Aparado(Empresa, "Codcidade"), numeros::MunicipioEmpresa);
    e.enderEmit.xMun = Aparado(Empresa, "Cidade");
    e.enderEmit.CEP = TextoInteiro(Digitos(Empresa, "Cep"), numeros::CepEmpresa);
    e.enderEmit.UF = Aparado(Empresa, "Estado");
    e.enderEmit.fone.clear();
}

// City code, city name and state come from the window, while street, district and zip code come
// from Nota, so the window's city must belong to the same record. The e-mail is taken from the
// Recebedor column.
void PreencherRem(TCTe& CTe, TDataSet& Nota, const TJanelaCTe& J) {
    TRem& r = CTe.rem;
    r.CNPJCPF = Documento(Nota, "Cnpj/Cpf");
    r.IE = Digitos(Nota, "InscEstadual");
    r.xNome = Campo(Nota, "RazaoSocial");
    r.enderReme.xLgr = Campo(Nota, "Endereco");
    r.enderReme.nro = NumeroPreenchido(Campo(Nota, "Num"));
    r.enderReme.xCpl.clear();
    r.enderReme.xBairro = Campo(Nota, "Bairro/Distrito");
    r.enderReme.cMun = TextoInteiro(J.codmunnormal, numeros::MunicipioRemetente);
    r.enderReme.xMun = J.cidadenormal;
    r.enderReme.CEP = TextoInteiro(Digitos(Nota, "Cep"), numeros::CepRemetente);
    r.enderReme.UF = J.ufnormal;
    r.email = Campo(Nota, "Recebedor");
    r.enderReme.cPais = 1058;
    r.enderReme.xPais = "BRASIL";
}

// A recipient abroad keeps its foreign identification as the line has it (the layout writes it as a CNPJ of zeros,
// the DACTE prints it); the export placeholder stands for none.
std::string DocumentoExterior(TDataSet& Itens) {
    const std::string documento = Aparado(Itens, "XPED");
    return documento == DocumentoExteriorSemIdentificacao ? "" : documento;
}

// Reads the recipient from columns of the first invoice line that carry other names. A false
// result comes after document, name and street have been written but before state, city and
// country, so the caller must not use the model then.
bool PreencherDest(TCTe& CTe, TDataSet& Itens) {
    Itens.First();
    TDest& d = CTe.dest;
    const bool exterior = Campo(Itens, "Modbc") == "EX";
    d.CNPJCPF = exterior ? DocumentoExterior(Itens) : Documento(Itens, "XPED");
    d.IE = Digitos(Itens, "NITEMPED");
    d.xNome = Campo(Itens, "Descprod");
    d.fone.clear();
    d.enderDest.xLgr = Campo(Itens, "INFO_FCI");
    d.enderDest.nro = NumeroPreenchido(Campo(Itens, "INDTOT"));
    d.enderDest.xCpl.clear();
    d.enderDest.xBairro = Campo(Itens, "CodBarra");
    // Length is counted in characters, not bytes: "Sé" takes three bytes in UTF-8 but is two
    // characters long, so it is refused.
    if (Utf8Length(d.enderDest.xBairro) < 3) return false;
    d.enderDest.UF = Campo(Itens, "Modbc");
    if (exterior) {
        // Abroad there is no Brazilian city nor zip code; the country is the one the NF-e named.
        d.enderDest.cMun = 9999999;
        d.enderDest.xMun = "EXTERIOR";
        d.enderDest.CEP = 0;
        // A missing or malformed country code raises here; it is not replaced by a default.
        d.enderDest.cPais = ColunaInteira(Itens, ColunaCodigoPaisDestinatario, numeros::PaisDestinatario);
        d.enderDest.xPais = Aparado(Itens, ColunaNomePaisDestinatario);
        return true;
    }
    d.enderDest.cMun = ColunaInteira(Itens, "Referencia", numeros::MunicipioDestinatario);
    d.enderDest.xMun = Campo(Itens, "FCI");
    // The line keeps the recipient's zip code here; Referencia is the city's code.
    d.enderDest.CEP = TextoInteiro(Digitos(Itens, "ICMSSN500"), numeros::CepDestinatario);
    d.enderDest.cPais = 1058;
    d.enderDest.xPais = "BRASIL";
    return true;
}

// Total and amount receivable are the same column rounded to cents, with no breakdown into
// components. The tax goes out under CST 90, written both in SituTrib and in the ICMS90 group.
void PreencherValores(TCTe& CTe, TDataSet& Nota) {
    CTe.vPrest.vTPrest = Valor2(Nota, "ValorTotalNOTA");
    CTe.vPrest.vRec = Valor2(Nota, "ValorTotalNOTA");
    CTe.vPrest.Comp.Clear();
    TICMS& icms = CTe.imp.ICMS;
    icms.SituTrib = cst90;
    icms.ICMS90.CST = cst90;
    icms.ICMS90.pRedBC = 0;
    icms.ICMS90.vBC = Valor2(Nota, "BaseCalcICMS");
    icms.ICMS90.pICMS = 0;
    icms.ICMS90.vICMS = Valor2(Nota, "ValorICMS");
    icms.ICMS90.vCred = 0;
    TICMSUFFim& fim = CTe.imp.ICMSUFFim;
    // Starting from a fresh group sets the fields not assigned below back to their defaults, so
    // nothing from an earlier filling remains.
    fim = TICMSUFFim{};
    fim.vBCUFFim = Valor(Nota, "ValorTotalNOTA");
    // A blank rate counts as 0 here, whereas blank weights and quantities in PreencherCarga raise.
    fim.pICMSInter = Numero(Nota, "ALIQICMS", "Alíquota de ICMS do CT-e", true);
}

// Adds two quantities, gross weight and volumes, then the carried invoices. The entries are added
// without emptying the lists first, so the model must arrive with no cargo in it.
void PreencherCarga(TCTe& CTe, TDataSet& Nota, TDataSet& Itens, const std::function<void(int)>& Progresso) {
    TInfCarga& carga = CTe.infCTeNorm.infCarga;
    carga.vCarga = Valor(Nota, "VL_NT");
    carga.proPred = "Diversos";
    auto& peso = carga.infQ.New();
    peso.cUnid = uKG;
    peso.tpMed = "Peso Bruto";
    peso.qCarga = Numero(Nota, "PesoBruto", "Peso bruto do CT-e");
    auto& unidades = carga.infQ.New();
    unidades.cUnid = uUNIDADE;
    unidades.tpMed = "Unidade";
    unidades.qCarga = Numero(Nota, "Quantidade", "Quantidade de volumes do CT-e");
    Progresso(80);
    // Each line gives one entry holding the key kept in Cor, in dataset order and with repeats
    // retained: three lines give three entries, none gives an empty list. Itens stands at its end
    // afterwards.
    for (Itens.First(); !Itens.Eof(); Itens.Next()) CTe.infCTeNorm.infDoc.infNFe.New().chave = Campo(Itens, "Cor");
    Progresso(85);
    CTe.infCTeNorm.rodo.RNTRC = Campo(Nota, "Campo2");
    Progresso(90);
}

}  // namespace
}  // namespace cte

int TextoInteiro(const std::string& Texto, const TNumeroCTe& Numero) {
    int32_t valor = 0;
    // Blank is tested before the conversion so that a missing value tells the clerk where to fill
    // it in, while "12a" gets the message that quotes the text. "0" passes both tests and is
    // returned.
    if (Trim(Texto).empty()) throw EConvertError(std::string(Numero.Nome) + " não informado: preencha " + Numero.Onde);
    if (!TentarTextoParaInteiro(Texto, valor))
        throw EConvertError(std::string(Numero.Nome) + ": '" + Texto + "' não é um número inteiro válido");
    return valor;
}

// Converts the trimmed text and rethrows a conversion failure under the datum's own name, so the
// clerk learns which field to correct. The message quotes Texto as stored, blanks included.
double TextoNumero(const std::string& Texto, const std::string& Nome, bool VazioEZero) {
    const std::string texto = Trim(Texto);
    if (VazioEZero && texto.empty()) return 0;
    try {
        return TextoParaDecimalSistema(texto);
    } catch (const EConvertError&) {
        throw EConvertError(Nome + " não é um número: " + (texto.empty() ? "está em branco." : "'" + Texto + "'."));
    }
}

int ColunaInteira(TDataSet& D, const char* Coluna, const TNumeroCTe& Numero) {
    return TextoInteiro(D.FieldByName(Coluna).AsString(), Numero);
}

// "125-A" gives "0000000125": the letter and the dash are lost before the padding.
std::string NumeroPreenchido(const std::string& Texto) { return PadLeft(ApenasNumeros(Texto), 10); }

// The order matters when the filling stops early: by the time the district is refused,
// FretePorConta has already been written into Nota, while values, cargo and technical contact have
// not been touched. An EConvertError likewise leaves the groups before it filled.
bool PreencherModeloCTe(cte::TCTe& CTe, TDataSet& Nota, TDataSet& Itens, TDataSet& Empresa, const TJanelaCTe& Janela,
                        const std::function<void(int)>& Progresso) {
    using namespace cte;
    // Progresso is called without a test, so it must hold a function; an empty std::function would
    // throw here.
    Progresso(4);
    PreencherIde(CTe, Nota, Itens, Empresa, Janela);
    Progresso(20);
    Progresso(25);
    PreencherTomador(CTe, Nota, Itens, Janela);
    Progresso(30);
    PreencherCompl(CTe, Nota);
    Progresso(45);
    PreencherEmit(CTe, Empresa);
    Progresso(50);
    PreencherRem(CTe, Nota, Janela);
    Progresso(60);
    if (!PreencherDest(CTe, Itens)) return false;
    PreencherValores(CTe, Nota);
    Progresso(70);
    Progresso(75);
    PreencherCarga(CTe, Nota, Itens, Progresso);
    CTe.infRespTec.xContato.clear();
    CTe.infRespTec.email.clear();
    CTe.infRespTec.fone.clear();
    return true;
}

void AplicarPastasCTe(cte::TROZuCTe& CTe, const TPastasEmpresa& Pastas) {
    cte::TArquivosConfCTe& arquivos = CTe.Configuracoes().Arquivos();
    arquivos.SetPathSalvar(Pastas.CTe);
    arquivos.PathCTe = Pastas.CTe;
    // The component may have no DACTE attached; the PDF folder is then skipped.
    if (cte::TROZuCTeDACTEClass* dacte = CTe.DACTE()) dacte->SetPathPDF(Pastas.DACTE);
}
