/*
 * Fills one entry of the MDF-e component from the open tables and settings, then has its XML
 * generated. MontarManifesto does it in one pass, and the helpers above it only turn column text
 * into numbers and enumeration values. The emitter kind steers the pass: a carrier's manifest
 * lists CT-e keys and gets insurance and a predominant product, while an own-cargo one lists NF-e
 * keys and gets neither. Order matters, because several values are read from whatever row a table
 * stands on and later loops move those rows. Text that cannot be read as a whole number ends the
 * work with an exception naming the datum.
 */
#include <string>
#include <vector>

#include <QLineEdit>
#include <QProgressBar>

#include "app/base/ArquivosEstacao.h"
#include "app/base/NumerosCadastro.h"
#include "app/base/PlacaVeiculo.h"
#include "app/base/Prompter.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "app/mdfe/MDFENEW.h"
#include "app/mdfe/ManifestoNoServidor.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

// The manifest document built from the desk's tables: the header, the company, the loading city, the route, the
// vehicle with its owner and driver, the unloading cities with their documents, the trailers, the insurance, the
// predominant product and the totals.

namespace {

// Reads the row the dataset stands on at the moment of the call, so the result depends on the last
// First or Next.
std::string Texto(TDataSet& DataSet, const char* Coluna) { return DataSet.FieldByName(Coluna).AsString(); }

// A number as typed with a mask ("30110-000", "8.000"): the mask's signs go, anything else stays.
std::string SemMascara(const std::string& Valor) {
    // The point counts as a thousands sign, never as a decimal one: "8.000" comes out as "8000".
    // The hyphen goes wherever it stands, so a minus sign does not survive either.
    std::string texto;
    for (const char c : Valor)
        if (std::string_view(".-/() ").find(c) == std::string_view::npos) texto += c;
    return texto;
}

// A text as a whole number, a mask's signs left out ("30110-000"); one that is not names the datum as the clerk
// knows it, and the value.
int32_t Inteiro(const std::string& Valor, const char* Legenda) {
    // Only the copy handed to the conversion is trimmed and stripped. The message quotes Valor as
    // it was stored, so the clerk can find the same text on the screen.
    int32_t n = 0;
    if (!TentarTextoParaInteiro(SemMascara(Trim(Valor)), n))
        throw EROZuException(std::string(Legenda) + ": \"" + Valor + "\" não é um número inteiro válido");
    return n;
}
// The column name serves the lookup and the legend serves the message; the clerk never sees the
// column name.
int32_t Inteiro(TDataSet& DataSet, const char* Coluna, const char* Legenda) {
    return Inteiro(Texto(DataSet, Coluna), Legenda);
}

// The names the tables keep for the wheel and body types, with their values.
template <class T>
struct TNomeValor {
    // Has to equal the stored text character for character, since PeloNome compares with == and
    // knows no other spelling.
    const char* Nome;
    T Valor;
};
constexpr TNomeValor<TpcteTipoRodado> RodadosPorNome[] = {{"trNaoAplicavel", trNaoAplicavel},
                                                          {"trTruck", trTruck},
                                                          {"trToco", trToco},
                                                          {"trCavaloMecanico", trCavaloMecanico},
                                                          {"trVAN", trVAN},
                                                          {"trUtilitario", trUtilitario},
                                                          {"trOutros", trOutros}};
// Serves the traction vehicle and the trailers alike, so a name added here becomes valid for both.
constexpr TNomeValor<TpcteTipoCarroceria> CarroceriasPorNome[] = {{"tcNaoAplicavel", tcNaoAplicavel},
                                                                  {"tcAberta", tcAberta},
                                                                  {"tcFechada", tcFechada},
                                                                  {"tcGraneleira", tcGraneleira},
                                                                  {"tcPortaContainer", tcPortaContainer},
                                                                  {"tcSider", tcSider}};
constexpr TNomeValor<mdfe::TModalMDFe> ModaisPorNome[] = {{"moRodoviario", mdfe::moRodoviario},
                                                          {"moAereo", mdfe::moAereo},
                                                          {"moAquaviario", mdfe::moAquaviario},
                                                          {"moFerroviario", mdfe::moFerroviario}};
// Unlike the other three tables, these names carry no prefix: "Normal" is found, "teNormal" is
// not.
constexpr TNomeValor<TpcnTipoEmissao> FormasEmissaoPorNome[] = {
    {"Normal", teNormal}, {"Contingencia", teContingencia}, {"SCAN", teSCAN}, {"DPEC", teDPEC}, {"FSDA", teFSDA}};

// Another name leaves the value as it was.
template <class T, size_t N>
void PeloNome(const TNomeValor<T> (&Tabela)[N], const std::string& Nome, T& Valor) {
    // No match raises no error. With the body "tcSider" the value becomes tcSider; with an empty
    // or unknown text Valor keeps what the component had put there, so a caller that needs a match
    // has to check for itself.
    for (const auto& linha : Tabela)
        if (Nome == linha.Nome) Valor = linha.Valor;
}

// Twenty zeros, sent as the policy number when the company row names no insurer.
const std::string ZerosApolice(20, '0');
// Forty zeros, sent as the endorsement number when no line has one.
const std::string ZerosAverbacao(40, '0');

}  // namespace

// Returns false only when the clerk declines the endorsement question, which comes before anything
// is added to the component. The caller must have the manifest, vehicle and loading city tables on
// the right rows, and the lines, route, unloading cities and trailers holding this manifest's rows
// only: their loops take every row without comparing it with Numero.
bool TFRMMDFENEW::MontarManifesto(const std::string& Numero, int CodigoNumerico) {
    LerEmpresaConectada(sessao_.Modulo);
    TDataSet& mdfe = Aberto("tblmdfe");
    TDataSet& empresa = Aberto("tblempresa");
    TDataSet& nfs = Aberto("tblmdfe_nfs");
    TDataSet& veiculo = Aberto("tblmdfe_veiculo");
    TDataSet& descarga = Aberto("tblmdfe_mun_descarga");
    // The steps climb from 5 to 90; the rest of the bar is not filled here.
    const auto progresso = [this](int Valor) { Gauge1->setValue(Valor); };

    // 1-2. The lines and their endorsements; with the insurer's mails on, a count that differs is asked about.
    int total = 0, comAverbacao = 0;
    // Gets one entry for each line, blank ones included, so its size equals total while
    // comAverbacao counts only the filled ones.
    std::vector<std::string> averbacoes;
    for (nfs.First(); !nfs.Eof(); nfs.Next()) {
        ++total;
        averbacoes.push_back(Texto(nfs, "averbacao"));
        if (!averbacoes.back().empty()) ++comAverbacao;
    }
    nfs.First();
    // Any value but exactly "S" counts as off. The flag is used twice: for the question just below
    // and, in the insurance step, to decide whether the lines' endorsements are sent.
    const bool seguro = TIniEstacao(TArquivoEstacao::ConfigCte).Ler(chave::xseg) == "S";
    // With 3 lines and 2 endorsements the clerk is asked; with 3 and 3, or with the setting off,
    // the work goes on silently.
    if (seguro && comAverbacao != total) {
        Prompter().Mensagem("Total de Averbações esta diferente do total de CTES");
        if (!Prompter().Confirmar("DESEJA ENVIAR O CTE ASSSIM MESMO?")) return false;
    }
    progresso(5);

    // 3-11. Identification.
    const std::string tipoEmitente = Texto(mdfe, "tipoemitente");
    // The text is compared exactly. This flag later picks CT-e over NF-e, the contractor, the zip
    // codes, the product and the side on which the documents are counted.
    const bool transportadora = tipoEmitente == "Transportadora";
    const bool cargaPropria = tipoEmitente == "TranspCargaPropria";
    // A reference into the component's own list: each assignment below fills the entry that
    // GerarMDFe works on, and nothing has to be handed back at the end. Nothing here empties the
    // list, so entries from before the call stay in it.
    mdfe::TMDFe& m = ROZuMDFe1().Manifestos().Add().MDFe;
    m.Ide.cUF = Inteiro(empresa, "Codest", "Código da UF da empresa");
    m.Ide.tpEmit = transportadora ? mdfe::teTransportadora : mdfe::teTranspCargaPropria;
    m.Ide.modelo = Texto(mdfe, "modelo");
    m.Ide.serie = Inteiro(mdfe, "serie", "Série do MDF-e");
    int32_t numero = 0;
    // Unlike Inteiro, this does not throw: a Numero that cannot be converted gives 0.
    m.Ide.nMDF = TentarTextoParaInteiro(Numero, numero) ? numero : 0;
    // A code of 0 is drawn by the writer, which keeps it different from the manifest's number.
    m.Ide.cMDF = CodigoNumerico;
    PeloNome(ModaisPorNome, Texto(mdfe, "modalidade"), m.Ide.modal);
    m.Ide.dhEmi = Now();
    PeloNome(FormasEmissaoPorNome, Texto(mdfe, "formaemissao"), m.Ide.tpEmis);
    m.Ide.procEmi = peAplicativoContribuinte;
    m.Ide.verProc = "3.0.18";
    m.Ide.UFIni = Texto(mdfe, "ufcarga");
    // Takes the state of the row descarga stands on now. The loop over the cities further down
    // runs that cursor to the end, so this read has to stay ahead of it.
    m.Ide.UFFim = descarga.IsEmpty() ? "" : Texto(descarga, "uf");
    progresso(10);

    // 12. The unloading zip code of a carrier's manifest.
    std::string cepDescarga;
    if (transportadora) {
        // Depends on the cursor in the same way as UFFim. A missing zip becomes eight nines, so
        // that the conversion in the product step has digits to work on.
        if (!descarga.IsEmpty()) cepDescarga = Texto(descarga, "OP1");
        if (cepDescarga.empty()) cepDescarga = "99999999";
    }

    // 13. The route: a row without a state crosses none.
    TDataSet& percurso = Aberto("tblmdfe_uf_percurso");
    for (percurso.First(); !percurso.Eof(); percurso.Next())
        if (!Trim(Texto(percurso, "uf")).empty()) m.Ide.infPercurso.New().UFPer = Texto(percurso, "uf");
    progresso(15);

    // 14. The issuer.
    m.emit.CNPJCPF = NumeroGuardado(TNumeroCadastro::CnpjCpf, Texto(empresa, "CNPJ"));
    m.emit.IE = NumeroGuardado(TNumeroCadastro::InscricaoEstadual, Texto(empresa, "InscEstadual"));
    m.emit.xNome = Texto(empresa, "Nome");
    m.emit.xFant = Texto(empresa, "Fantasia");
    mdfe::TenderEmit& endereco = m.emit.enderEmit;
    endereco.fone = NumeroGuardado(TNumeroCadastro::Telefone, Texto(empresa, "Telefone"));
    // The zip is held as a number, so a leading zero is not kept: "01310-100" becomes 1310100.
    endereco.CEP = Inteiro(empresa, "Cep", "CEP da empresa");
    endereco.xLgr = Texto(empresa, "Endereco");
    endereco.nro = Texto(empresa, "Num");
    endereco.xCpl = Texto(empresa, "Complemento");
    endereco.xBairro = Texto(empresa, "Bairro");
    endereco.cMun = Inteiro(empresa, "Codcidade", "Código do município da empresa");
    endereco.xMun = Texto(empresa, "Cidade");
    endereco.UF = Texto(empresa, "Estado");
    endereco.email = Texto(empresa, "@email");
    progresso(20);

    // 15. The loading city: the current row only.
    TDataSet& carga = Aberto("tblmdfe_localcarga");
    mdfe::TinfMunCarregaCollectionItem& carrega = m.Ide.infMunCarrega.New();
    carrega.cMunCarrega = Inteiro(carga, "CODMUN", "Código do município de carregamento");
    carrega.xMunCarrega = Texto(carga, "municipio");
    progresso(25);

    // 16-23. The traction vehicle, its owner and driver.
    mdfe::Trodo& rodo = m.rodo;
    mdfe::TveicTracao& tracao = rodo.veicTracao;
    PeloNome(RodadosPorNome, Texto(veiculo, "tiporodado"), tracao.tpRod);
    PeloNome(CarroceriasPorNome, Texto(veiculo, "tipocarroc"), tracao.tpCar);
    // The same registration goes into the ANTT group and into the road modal's own field; a change
    // to one has to reach the other.
    rodo.infANTT.RNTRC = Texto(veiculo, "rntrc");
    rodo.RNTRC = Texto(veiculo, "rntrc");
    // A carrier's manifest names the company itself as the contractor; with own cargo the list
    // stays empty.
    if (transportadora)
        rodo.infANTT.infContratante.New().CNPJCPF = NumeroGuardado(TNumeroCadastro::CnpjCpf, Texto(empresa, "CNPJ"));
    progresso(30);
    rodo.CIOT = "000000000000";
    tracao.cInt = "001";
    // Has to be set before the unloading cities are walked, because each CT-e there repeats this
    // plate as the id of its transport unit.
    tracao.placa = PlacaNormalizada(Texto(veiculo, "placa"));
    tracao.RENAVAM = " ";
    tracao.tara = Inteiro(veiculo, "tara", "Tara do veículo");
    tracao.capKG = Inteiro(veiculo, "capacidadekg", "Capacidade em kg do veículo");
    tracao.capM3 = Inteiro(veiculo, "capacidadem3", "Capacidade em m³ do veículo");
    tracao.UF = Texto(veiculo, "uf");
    progresso(35);
    // The owner's tax number decides the whole group: without it neither the owner nor tpTransp is
    // touched, even if the row has an owner's name.
    if (!Texto(veiculo, "cnpjcpf").empty()) {
        Tprop& prop = tracao.prop;
        prop.CNPJCPF = NumeroGuardado(TNumeroCadastro::CnpjCpf, Texto(veiculo, "cnpjcpf"));
        prop.RNTRC = Texto(veiculo, "rntcprop");
        prop.IE = Texto(veiculo, "ie");
        prop.UF = Texto(veiculo, "uf propriet");
        prop.xNome = Texto(veiculo, "nome");
        prop.tpProp = tpTACAgregado;
        m.Ide.tpTransp = mdfe::ttTAC;
    }
    // The driver comes from the vehicle row, so exactly one is added.
    mdfe::TcondutorCollectionItem& condutor = tracao.condutor.New();
    condutor.xNome = Texto(veiculo, "nomecondutor");
    condutor.CPF = NumeroGuardado(TNumeroCadastro::CnpjCpf, Texto(veiculo, "cpfcondutor"));
    // Adds one toll voucher item with none of its fields set.
    rodo.valePed.disp.New();
    progresso(40);

    // 24. Each unloading city with the documents of its lines.
    TQuery& linhas = sessao_.Modulo.Query("qtblmdfe_nfs");
    for (descarga.First(); !descarga.Eof(); descarga.Next()) {
        mdfe::TinfMunDescargaCollectionItem& municipio = m.infDoc.infMunDescarga.New();
        municipio.cMunDescarga = Inteiro(descarga, "CODMUN", "Código do município de descarregamento");
        municipio.xMunDescarga = Texto(descarga, "municipio");
        linhas.Close();
        // A line is tied to its city by name and state, not by the municipality code, so both
        // tables must spell the name alike; the state keeps apart cities that share a name. The
        // query is closed and given its parameters anew for each city.
        linhas.SetSQL("select * from mdfe_nfs where descarga = ? and ufdescarga = ? and nummdfe = ?",
                      {QString::fromStdString(Texto(descarga, "municipio")),
                       QString::fromStdString(Texto(descarga, "uf")), QString::fromStdString(Numero)});
        linhas.Open();
        for (linhas.First(); !linhas.Eof(); linhas.Next()) {
            // A CT-e goes out with a transport unit, the tractor's plate and a seal "0"; an NF-e
            // goes out with its key alone.
            if (transportadora) {
                mdfe::TinfCTeCollectionItem& cte = municipio.infCTe.New();
                cte.chCTe = Texto(linhas, "chave");
                TinfUnidTranspCollectionItem& unidade = cte.infUnidTransp.New();
                unidade.tpUnidTransp = utRodoTracao;
                unidade.idUnidTransp = tracao.placa;
                unidade.lacUnidTransp.New().nLacre = "0";
            } else if (cargaPropria) {
                municipio.infNFe.New().chNFe = Texto(linhas, "chave");
            }
        }
        linhas.Close();
    }
    progresso(50);

    // 25. The trailers: those without a plate are deleted, the others carried.
    TDataSet& reboque = Aberto("TBLMDFE_REBOQUE");
    // An edit still open is settled before the loops move the cursor: dropped if the plate is
    // blank, stored otherwise.
    if (reboque.Editando()) {
        if (Trim(Texto(reboque, "op1")).empty())
            reboque.Cancel();
        else
            reboque.Post();
    }
    // Next is called only when nothing was deleted, because a deletion already brings the
    // following row under the cursor. With plates "", "", "ABC1D23" a Next after each Delete would
    // pass over the second blank row.
    for (reboque.First(); !reboque.Eof();)
        if (Trim(Texto(reboque, "op1")).empty())
            reboque.Delete();
        else
            reboque.Next();
    for (reboque.First(); !reboque.Eof(); reboque.Next()) {
        mdfe::TveicReboqueCollectionItem& r = rodo.veicReboque.New();
        r.cInt = "001";
        r.placa = PlacaNormalizada(Texto(reboque, "op1"));
        r.RENAVAM = Texto(reboque, "renavam");
        r.tara = Inteiro(reboque, "tara", "Tara do reboque");
        r.capKG = Inteiro(reboque, "capacidadekg", "Capacidade em kg do reboque");
        r.capM3 = Inteiro(reboque, "capacidadem3", "Capacidade em m³ do reboque");
        // The trailer's column is called tiporodado, but its text is looked up among the body
        // types, not the wheel types.
        PeloNome(CarroceriasPorNome, Texto(reboque, "tiporodado"), r.tpCar);
        r.UF = Texto(reboque, "uf");
    }
    progresso(55);

    // 26. The insurance of a carrier's manifest: the company's insurer, or the service taker without one.
    if (m.Ide.tpEmit == mdfe::teTransportadora) {
        mdfe::TSegCollectionItem& seg = m.seg.New();
        const std::string seguradora = Texto(empresa, "xseg");
        // The company row alone decides this: a filled xseg makes the issuer responsible and
        // brings its policy, an empty one makes it the service taker.
        seg.respSeg = seguradora.empty() ? mdfe::rsTomadorServico : mdfe::rsEmitente;
        if (seg.respSeg == mdfe::rsTomadorServico) {
            seg.CNPJCPF = NumeroGuardado(TNumeroCadastro::CnpjCpf, Texto(empresa, "CNPJ"));
            seg.xSeg = "EMITENTE";
            seg.CNPJ = seg.CNPJCPF;
            seg.nApol = ZerosApolice;
            seg.aver.New().nAver = ZerosAverbacao;
        } else {
            seg.CNPJCPF = NumeroGuardado(TNumeroCadastro::CnpjCpf, Texto(empresa, "cnpjseg"));
            seg.xSeg = seguradora;
            seg.CNPJ = seg.CNPJCPF;
            seg.nApol = Texto(empresa, "apol");
            // Two conditions must hold, the workstation setting and at least one filled
            // endorsement. Then one entry is added for each line, in the order read at the start.
            if (seguro && comAverbacao > 0)
                for (const std::string& a : averbacoes) seg.aver.New().nAver = a;
        }
        if (comAverbacao == 0) seg.aver.New().nAver = ZerosAverbacao;
    }
    progresso(60);

    // 27. The predominant product of a carrier's manifest, as the desk's settings name it.
    if (transportadora) {
        const TIniEstacao config(TArquivoEstacao::ConfigCte);
        const std::string tipo = Trim(config.Ler(chave::tpCargaPred, TipoCargaPadrao));
        bool ok = false;
        // Expects the two-digit code alone, such as "05", which is what the desk's list stores; a
        // code StrToCarga does not accept stops the manifest here.
        m.prodPred.tpCarga = mdfe::StrToCarga(ok, tipo);
        if (!ok) throw EROZuException("Tipo de carga predominante: \"" + tipo + "\" não é um código válido (01 a 11)");
        m.prodPred.xProd = config.Ler(chave::xProdPred, ProdutoPredominantePadrao);
        // The loading zip is the company's own, whatever city the loading table names.
        m.prodPred.infLocalCarrega.CEP = Inteiro(empresa, "Cep", "CEP da empresa");
        m.prodPred.infLocalDescarrega.CEP = Inteiro(cepDescarga, "CEP do local de descarregamento");
    }
    progresso(65);

    // 28-31. Totals, seal, authorized download.
    if (transportadora) {
        // A count in the field wins over the lines counted: "12" there sends 12 even with 10
        // lines, and an empty field sends 10.
        const std::string contados = edtot->text().toStdString();
        m.tot.qCTe = contados.empty() ? total : Inteiro(contados, "Quantidade de CT-e");
        m.tot.qNFe = 0;
    } else {
        m.tot.qCTe = 0;
        m.tot.qNFe = total;
    }
    // The cargo as the lines stored now give it, whatever totals the manifest row or this desk hold.
    const TCargaGuardada guardada = CargaGuardada(sessao_.Modulo.zconection_talvi, Numero);
    m.tot.vCarga = guardada.Valor;
    m.tot.cUnid = uKG;
    // Sent under uKG, so the stored weight has to be in kilograms.
    m.tot.qCarga = guardada.Peso;
    progresso(80);
    m.lacres.New().nLacre = "0";
    progresso(85);
    // The company is put on the list of those allowed to download the document.
    m.autXML.New().CNPJCPF = NumeroGuardado(TNumeroCadastro::CnpjCpf, Texto(empresa, "CNPJ"));
    progresso(86);
    m.infAdic.infCpl.clear();
    m.infAdic.infAdFisco.clear();

    // 32.
    ROZuMDFe1().Manifestos().GerarMDFe();
    progresso(90);
    return true;
}
