/*
 * Adds the closing groups to a document, branching on the Modelo argument and not on ide.modelo:
 * 64 gets the cash transport groups, any other value the service value and taxes. The authorized
 * downloader and technical responsible follow for every model. List items are appended without
 * clearing, so a second call on the same document would double them.
 */
#include "CTeFixture.h"

namespace cte_teste {
using namespace cte;

namespace {

void EnderecoGTV(TEnderEmit& e, const std::string& xLgr, int cMun, const std::string& xMun, const std::string& UF) {
    e.xLgr = xLgr;
    e.nro = "10";
    e.xBairro = "Centro";
    e.cMun = cMun;
    e.xMun = xMun;
    e.CEP = 1001000;
    e.UF = UF;
    e.fone = "(11) 3222-1111";
}

}  // namespace

void PreencherValoresEFinais(TCTe& CTe, int Modelo) {
    if (Modelo == 64) {
        EnderecoGTV(CTe.origem, "RUA DO COFRE", 3550308, "SAO PAULO", "SP");
        EnderecoGTV(CTe.destino, "AV DO BANCO", 4106902, "CURITIBA", "PR");
        TinfEspecieCollectionItem& especie = CTe.detGTV.infEspecie.New();
        especie.tpEspecie = teNumerario;
        especie.vEspecie = 250000;
        especie.tpNumerario = tnNacional;
        especie.xMoedaEstr = "REAL";
        CTe.detGTV.qCarga = 12;
        TinfVeiculoCollectionItem& veiculo = CTe.detGTV.infVeiculo.New();
        veiculo.placa = "ABC1D23";
        veiculo.UF = "SP";
        veiculo.RNTRC = "12345678";
    } else {
        // The amounts agree with each other and must be changed together: the components 1200 +
        // 300 give the total 1500, and 12% of the base 1500 gives the ICMS of 180.
        CTe.vPrest.vTPrest = 1500;
        CTe.vPrest.vRec = 1500;
        TCompCollectionItem& peso = CTe.vPrest.Comp.New();
        peso.xNome = "FRETE PESO";
        peso.vComp = 1200;
        TCompCollectionItem& pedagio = CTe.vPrest.Comp.New();
        pedagio.xNome = "PEDAGIO";
        pedagio.vComp = 300;
        CTe.imp.ICMS.SituTrib = cst00;
        CTe.imp.ICMS.ICMS00.CST = cst00;
        CTe.imp.ICMS.ICMS00.vBC = 1500;
        CTe.imp.ICMS.ICMS00.pICMS = 12;
        CTe.imp.ICMS.ICMS00.vICMS = 180;
        CTe.imp.vTotTrib = 245.5;
        // 165 is 11% of the service value of 1500.
        if (Modelo == 67) CTe.imp.infTribFed.vINSS = 165;
    }

    CTe.autXML.New().CNPJCPF = "33444555000181";

    CTe.infRespTec.CNPJ = "99.888.777/0001-00";
    CTe.infRespTec.xContato = "Suporte Talvi";
    CTe.infRespTec.email = "suporte@talvi.example";
    CTe.infRespTec.fone = "1140041234";
}

}  // namespace cte_teste
