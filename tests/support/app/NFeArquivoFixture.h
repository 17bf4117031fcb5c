#pragma once

#include <string>
#include <vector>

// NF-e 4.00 documents of our own for the import tests: each field a test may change is a member with a plain
// default, and Xml() writes the whole document (bare NFe, or nfeProc with an authorization protocol) in the
// layout's group order. Values are written as they stand, so a test may put any text (accents included) in them.

struct TProdutoTeste {
    std::string xProd = "Peça de reposição";
    std::string NCM = "87089990";
    std::string CFOP = "6102";
    std::string uCom = "UN";
    std::string qCom = "2.0000";
    std::string vUnCom = "150.0000000000";
    std::string vProd = "300.00";
    std::string vDesc;      // left out when empty
    std::string vOutro;     // left out when empty
    std::string xPed;       // left out when empty
    std::string nFCI;       // left out when empty
    std::string EXTIPI;     // left out when empty
    std::string infAdProd;  // left out when empty
    // The ICMS group inside <ICMS> (ICMS00 by default; an ICMSSN102 group for a Simples Nacional issuer), the IPI
    // group (none when empty) and the CST of PIS and COFINS.
    std::string ICMS =
        "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>300.00</vBC><pICMS>12.0000</pICMS>"
        "<vICMS>36.00</vICMS></ICMS00>";
    std::string IPI;
    std::string CSTPis = "01";
    std::string CSTCofins = "01";
};

struct TDuplicataTeste {
    std::string nDup, dVenc, vDup;
};

// One means of payment (detPag); an empty indPag is left out, as many issuers do.
struct TPagamentoTeste {
    std::string indPag, tPag, vPag;
};

struct TNFeTeste {
    std::string Chave = "35300912345678000195550010000001231123456787";
    std::string natOp = "Venda de mercadoria";
    std::string serie = "1";
    std::string nNF = "123";
    std::string dhEmi = "2030-09-28T09:30:00-03:00";
    std::string dhSaiEnt = "2030-09-28T10:00:00-03:00";
    std::string NFrefNNF;  // the number of a referenced paper invoice (NFref/refNF); none when empty

    std::string EmitCNPJ = "12345678000195";
    std::string EmitNome = "Comércio de Peças Ação Ltda";
    std::string EmitIE = "111222333444";
    std::string EmitLgr = "Rua da Consolação";
    std::string EmitNro = "1200";
    std::string EmitBairro = "Consolação";
    std::string EmitCMun = "3550308";
    std::string EmitMun = "São Paulo";
    std::string EmitUF = "SP";
    std::string EmitCEP = "01302001";
    std::string EmitFone = "1132145678";
    std::string EmitCRT = "3";

    std::string DestTag = "CNPJ";  // "CPF" for a person, "idEstrangeiro" for a recipient abroad (empty when none)
    std::string DestDoc = "11222333000181";
    std::string DestNome = "Indústria Mineira Ação S/A";
    std::string DestIE = "0623079040081";
    std::string DestLgr = "Avenida Getúlio Vargas";
    std::string DestNro = "12";
    std::string DestBairro = "Centro";
    std::string DestCMun = "3106200";
    std::string DestMun = "Belo Horizonte";
    std::string DestUF = "MG";
    std::string DestCEP = "01310100";
    std::string DestFone = "3132221111";
    std::string DestCPais = "1058", DestXPais = "BRASIL";
    std::string idDest = "2";  // 3 for an export

    std::vector<TProdutoTeste> Produtos{TProdutoTeste{}};

    // Totals.
    std::string vBC = "300.00", vICMS = "36.00", vBCST = "0.00", vST = "0.00", vProd = "300.00", vFrete = "0.00",
                vSeg = "0.00", vDesc = "0.00", vIPI = "0.00", vOutro = "0.00", vNF = "300.00";

    // Transport.
    std::string modFrete = "1";
    bool ComTransportadora = true;
    std::string TranspNome = "Transportadora Ação Rodoviária Ltda", TranspEnder = "Rodovia Anhanguera, km 20",
                TranspMun = "São Paulo";
    bool ComRetencao = true;  // retTransp
    std::string vServ = "45.50", vBCRet = "45.50", pICMSRet = "12.00", vICMSRet = "5.46";
    bool ComVolume = true;
    std::string qVol = "3", esp = "CAIXA", marca = "AÇÃO", pesoL = "18.500", pesoB = "20.250";

    // Billing and payment.
    std::vector<TDuplicataTeste> Duplicatas;
    std::vector<TPagamentoTeste> Pagamentos{{"0", "01", "300.00"}};  // no payment group when empty
    std::string vTroco;                                              // the change given; left out when empty

    std::string infAdFisco;  // left out when empty
    std::string infCpl = "Observação de teste";
    bool Processada = false;  // signed with the test certificate, inside nfeProc with its protocol and digest

    std::string Xml() const;
};

// Writes the document into Pasta/Nome (the folder created when missing) and returns the path.
std::string GravarNFeTeste(const TNFeTeste& NFe, const std::string& Pasta, const std::string& Nome);
