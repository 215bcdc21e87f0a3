// Field rules of form 7021: the form's constants, the attributes of its 110
// boxes and of the 20 columns of each annex, the calculation and condition of
// every computed or tested box, the rules of the computed annex columns, the
// switching of annex columns by taxpayer type and the checks of "Generar".
// The validation engine (validaciones.js) walks these tables.

var DJ = 7021;
var FORMULARIO = "DECLARACIÓN JURADA DEL FABRICANTE O IMPORTADOR PARA BEBIDAS ALCOHÓLICAS Y OTRAS.";
var FRECUENCIA = "MENSUAL";
var MINELEMENT = 1;
var MAXELEMENT = 110;
var FORMATODECIMAL = "0.00";
var maxcol = 20;
var ANEXOS = 4;
var ANEXOSINICIALES = 4;
var MAXANEXOS = 200;
var ANEXO = [0, 0, 0, 0, 0];
var VANEXOSINICIALES = [0, 3, 3, 3, 3];
var VMAXANEXOS = [0, 2000, 2000, 2000, 2000];
var VMAXCOL = [0, 20, 20, 20, 20];

// 1 FABRICANTE, 2 IMPORTADOR, 3 FABRICANTE / IMPORTADOR, 0 none; set from c6
// by every rule that depends on it.
var tipocontribuyente = 0;

// ---------------------------------------------------------------------------
// Box attributes

function restriccion(id, tipo, decimal, requerido, longmax, longmin, valormax, valormin,
                     formula, calculo, predeterminado, protegido, resaltado, total, condicion, visado) {
  this.id = id;
  this.tipo = tipo;
  this.decimal = decimal;
  this.requerido = requerido;
  this.longmax = longmax;
  this.longmin = longmin;
  this.valormax = valormax;
  this.valormin = valormin;
  this.formula = formula;
  this.calculo = calculo;
  this.predeterminado = predeterminado;
  this.protegido = protegido;
  this.resaltado = resaltado;
  this.total = total;
  this.condicion = condicion;
  this.visado = visado;
}

// The code of box i: the index itself for boxes 1 to 6, otherwise a prefix
// (4, 8, 12 or 16) and the index in four digits: box 7 is 40007.
function codigocasilla(i) {
  if (i <= 6) return String(i);
  var prefijo = i <= 24 ? "4" : i <= 44 ? "8" : i <= 62 ? "12" : "16";
  return prefijo + ("0000" + i).slice(-4);
}

// Boxes whose value is computed by their own calculo_ function.
function escalculada(i) {
  return (i >= 7 && i <= 44) || (i >= 45 && i <= 80) ||
         i == 83 || i == 86 || i == 89 || i == 92 || i == 95 || (i >= 96 && i <= 98) || i == 100;
}

// Boxes that have their own condicion_ function.
function tienecondicion(i) {
  return i == 6 || i == 82 || i == 85 || i == 88 || i == 91 || i == 94 ||
         i == 99 || i == 101 || i == 102 || i == 103 || i == 108 || i == 110;
}

// Upper bound of the amounts the user enters in boxes.
var LIMITEMAXIMO = "999999999.99";

function reglacasilla(i) {
  var codigo = codigocasilla(i);
  var tipo = "N", decimal = true, requerido = false;
  var valormax = "", valormin = "", predeterminado = "";
  var protegido = false, resaltado = false;

  if (i == 1) {
    decimal = false;
    protegido = true;
  } else if (i <= 6) {
    tipo = i <= 3 || i == 6 ? "A" : "F";
    decimal = false;
    requerido = true;
  } else if (i <= 80) {
    // Annex subtotals; the units column (17) of each annex is whole numbers.
    decimal = i != 22 && i != 40 && i != 60 && i != 78;
    protegido = i != 43 && i != 44;
  } else if (i <= 95) {
    var columna = (i - 81) % 3;  // 0 rate, 1 litres, 2 tax
    protegido = columna != 1;
    if (columna == 1) {
      valormax = LIMITEMAXIMO;
      valormin = "0.00";
    }
  } else if (i == 99 || i == 102) {
    valormax = LIMITEMAXIMO;
    valormin = "0.00";
  } else if (i == 101) {
    tipo = "E";
    decimal = false;
    valormin = "0";
  } else if (i >= 105 && i <= 107) {
    valormax = LIMITEMAXIMO;
    valormin = "0";
  } else if (i == 110) {
    valormin = "0.00";
    predeterminado = "0.00";
    protegido = true;
    resaltado = true;
  } else {
    protegido = i == 96 || i == 97 || i == 98 || i == 100 || i == 109;
  }

  var formula = escalculada(i);
  return new restriccion("c" + codigo, tipo, decimal, requerido, "", "", valormax, valormin,
                         formula, formula ? "calculo_c" + codigo + "()" : "",
                         predeterminado, protegido, resaltado, "",
                         tienecondicion(i) ? "condicion_c" + codigo + "()" : "", false);
}

function atributo() {
  this[0] = new restriccion(0, "", false, false, "", "", "", "", false, "", "", false, false, "", "", false);
  for (var i = MINELEMENT; i <= MAXELEMENT; i++) this[i] = reglacasilla(i);
}

// ---------------------------------------------------------------------------
// Annex column attributes

function objetoanexo(columna, tipo, decimal, requerido, longmax, longmin, valormax, valormin,
                     formula, predeterminado, protegido, resaltado, condicion) {
  this.columna = columna;
  this.tipo = tipo;
  this.decimal = decimal;
  this.requerido = requerido;
  this.longmax = longmax;
  this.longmin = longmin;
  this.valormax = valormax;
  this.valormin = valormin;
  this.formula = formula;
  this.predeterminado = predeterminado;
  this.protegido = protegido;
  this.resaltado = resaltado;
  this.condicion = condicion;
}

function reglacolumna(k) {
  var columna = "col" + k;
  if (k == 1) return new objetoanexo(columna, "A", false, false, "", "", "", "", false, "", false, false, false);
  if (k == 17) return new objetoanexo(columna, "E", false, false, "13", "", "9999999999", "0", false, "", false, false, false);
  var acotada = (k >= 4 && k <= 13) || k == 16 || k == 18;
  var calculada = k == 14 || k == 15 || k == 19 || k == 20;
  return new objetoanexo(columna, "N", true, false, "13", "",
                         acotada ? "9999999999.99" : "", acotada ? "0.00" : "",
                         false, "", calculada, k == 19 || k == 20, calculada || k == 2);
}

// The four annexes share one set of column rules.
function llenatabla(tabla) {
  tabla[0] = new objetoanexo("", "", false, false, "", "", "", "", false, "", false, false, false);
  for (var k = 1; k <= 20; k++) tabla[k] = reglacolumna(k);
}

function objetotabla() { llenatabla(this); }
function objetotabla2() { llenatabla(this); }
function objetotabla3() { llenatabla(this); }
function objetotabla4() { llenatabla(this); }

function atributoanexo2() {
  this[1] = new objetotabla();
  this[2] = new objetotabla2();
  this[3] = new objetotabla3();
  this[4] = new objetotabla4();
}

// ---------------------------------------------------------------------------
// Taxpayer type and arithmetic

// The type code of c6's value. Within an operation c6 is read once; a write to
// it makes it read again.
function tipodecontribuyente() {
  var tipo = OPERACION > 0 && TIPOLEIDO !== "" ? TIPOLEIDO : buscacampo("c6").value;
  if (OPERACION > 0) TIPOLEIDO = tipo;
  tipocontribuyente = tipo == "FABRICANTE" ? 1 : tipo == "IMPORTADOR" ? 2 : tipo == "FABRICANTE / IMPORTADOR" ? 3 : 0;
  return tipocontribuyente;
}

// The numeric value of a field's text: empty gives 0.
function valor(texto) {
  return texto * 1;
}

// Cent rounding, a half going up.
function redondea(x) {
  return Math.round(x * 100) / 100;
}

function valorcasilla(codigo) {
  return valor(buscacampo("c" + codigo).value);
}

// The tax of one annex row: its rate (a percentage) of column 18.
function impuestofila(tarifa, totalq) {
  return redondea(redondea(valor(tarifa)) / 100 * redondea(valor(totalq)));
}

// ---------------------------------------------------------------------------
// Annex subtotals and tax totals. Box B(n) + k - 2 is the sum of column k of
// annex n (k = 2 to 18); the box after them is the annex's tax total.

var BASESUBTOTAL = [0, 40007, 80025, 120045, 160063];
var TARIFAANEXO = [0, 6, 7.5, 8.5, 7.5];

function sumacolumna(n, k) {
  return function () { return resumenanexo(n).suma[k]; };
}

function impuestoanexo(n) {
  return function () { return redondea(resumenanexo(n).impuesto); };
}

(function () {
  for (var n = 1; n <= 4; n++) {
    for (var k = 2; k <= 18; k++) window["calculo_c" + (BASESUBTOTAL[n] + k - 2)] = sumacolumna(n, k);
    window["calculo_c" + (BASESUBTOTAL[n] + 17)] = impuestoanexo(n);
  }
})();

function calculo_c80043() {
  return redondea(resumenanexo(2).vinos);
}

function calculo_c80044() {
  return redondea(resumenanexo(2).sidras);
}

// ---------------------------------------------------------------------------
// Annex column rules, for row fila of annex tabla

function condicion_col2(fila, tabla) {
  var produccion = valorcelda(tabla, fila, 2);
  if (produccion == "" && valorcelda(tabla, fila, 3) == "" && valorcelda(tabla, fila, 1) != "" &&
      tipodecontribuyente() == 3) {
    aviso("Debe ingresar un valor en alguna de las casillas de saldo inicial de producción o saldo inicial de importación, no puede dejar estas casillas en blanco. Si no tiene producción o importación inicial que declarar coloque 0 en una de las dos.");
    return "0";
  }
  return produccion;
}

// Closing stock: opening + month + returns in - (returns out + own consumption
// + distribution + exports), never below "0". The columns are those of
// production (2, 4, 8, 10, 12) or of imports (3, 5, 9, 11, 13).
function saldofinal(fila, tabla, columnas) {
  var resultado = redondea(numerocelda(tabla, fila, columnas[0]) + numerocelda(tabla, fila, columnas[1]) +
                           numerocelda(tabla, fila, 6) -
                           (numerocelda(tabla, fila, 7) + numerocelda(tabla, fila, columnas[2]) +
                            numerocelda(tabla, fila, columnas[3]) + numerocelda(tabla, fila, columnas[4])));
  return resultado < 0 ? "0" : resultado;
}

function numerocelda(n, r, k) {
  return valor(valorcelda(n, r, k));
}

// The closing stock of a column side for the taxpayer type that declares it
// alone (propio); type 3 declares it when the row's opening stock of that side
// is entered and not negative.
function saldoportipo(fila, tabla, propio, columnas) {
  var tipo = tipodecontribuyente();
  if (tipo == propio) return saldofinal(fila, tabla, columnas);
  if (tipo != 3) return 0;
  var saldo = valorcelda(tabla, fila, columnas[0]);
  if (saldo != "" && valor(saldo) >= 0) return saldofinal(fila, tabla, columnas);
  return "0";
}

function condicion_col14(fila, tabla) {
  return saldoportipo(fila, tabla, 1, [2, 4, 8, 10, 12]);
}

function condicion_col15(fila, tabla) {
  return saldoportipo(fila, tabla, 2, [3, 5, 9, 11, 13]);
}

function condicion_col19(fila, tabla) {
  return valor(valorcelda(tabla, fila, 18)) != 0 ? TARIFAANEXO[tabla] : "";
}

function condicion_col20(fila, tabla) {
  var totalq = valorcelda(tabla, fila, 18);
  return totalq != "" ? impuestofila(valorcelda(tabla, fila, 19), totalq) : "";
}

// ---------------------------------------------------------------------------
// Soft drinks: the condition of each litres box writes the product's rate.

function litros(codigolitros, tarifa) {
  var campo = buscacampo("c" + codigolitros);
  if (campo.value == "") return "0.00";
  ponvalor(buscacampo("c" + (codigolitros - 1)), tarifa);
  return campo.value;
}

function condicion_c160082() { return litros(160082, "0.18"); }
function condicion_c160085() { return litros(160085, "0.12"); }
function condicion_c160088() { return litros(160088, "0.10"); }
function condicion_c160091() { return litros(160091, "0.10"); }
function condicion_c160094() { return litros(160094, "0.08"); }

function impuestogaseosa(codigoimpuesto) {
  return redondea(valorcasilla(codigoimpuesto - 2) * valorcasilla(codigoimpuesto - 1));
}

function calculo_c160083() { return impuestogaseosa(160083); }
function calculo_c160086() { return impuestogaseosa(160086); }
function calculo_c160089() { return impuestogaseosa(160089); }
function calculo_c160092() { return impuestogaseosa(160092); }
function calculo_c160095() { return impuestogaseosa(160095); }

function calculo_c160096() {
  return redondea(valorcasilla(160082) + valorcasilla(160085) + valorcasilla(160088) + valorcasilla(160091) + valorcasilla(160094));
}

function calculo_c160097() {
  return redondea(valorcasilla(160083) + valorcasilla(160086) + valorcasilla(160089) + valorcasilla(160092) + valorcasilla(160095));
}

// ---------------------------------------------------------------------------
// Tax determination

function calculo_c160098() {
  return redondea(valorcasilla(40024) + valorcasilla(80042) + valorcasilla(120062) + valorcasilla(160080) + valorcasilla(160097));
}

function condicion_c160099() {
  var campo = buscacampo("c160099");
  if (campo.value != "" && valor(campo.value) > valorcasilla(160098)) {
    aviso("Error:\n Usted a ingresado un valor mayor al impuesto determinado, por favor corrija el error ingresando un valor igual o menor.");
    campo.focus();
    return "";
  }
  return campo.value;
}

function calculo_c160100() {
  var diferencia = valorcasilla(160098) - valorcasilla(160099);
  return diferencia >= 0 ? redondea(diferencia) : "0.00";
}

// ---------------------------------------------------------------------------
// Rectification, penalties and balance

function condicion_c160101() {
  var campo = buscacampo("c160101");
  if (campo.value == "" || valor(campo.value) > 0) return campo.value;
  aviso("Error:\nLa casilla “Nº de la declaración que se rectifica” contiene caracteres no permitidos.\nPor favor corrija el error ingresando números enteros mayores a cero");
  campo.focus();
  return "";
}

function condicion_c160102() {
  var campo = buscacampo("c160102");
  if (campo.value != "" && buscacampo("c160101").value == "") {
    aviso("Error:\nUsted ha llenado la casilla “Valor ingresado con la declaración que se rectifica” pero ha dejado vacía la casilla “Nº de la declaración que se rectifica”.\nPor favor corrija el error, llenando la casilla “Nº de declaración que se rectifica”");
    campo.focus();
    return "";
  }
  return campo.value;
}

var TEXTOAPAGAR = "(=) Saldo a pagar (valor a ingresar más multa, intereses y mora)";

// Value to pay after the rectification (160103), or in the taxpayer's favour
// (160104), shown in v2 under the label lyr2.
function condicion_c160103() {
  var diferencia = redondea(valorcasilla(160100)) - redondea(valorcasilla(160102));
  if (diferencia >= 0) {
    cambiatexto("lyr2", "(=) Valor a ingresar (impuesto a pagar menos valor ingresado)");
    ponvalor(buscacampo("c160104"), "");
    ponvalor(buscacampo("v2"), formatNumber(diferencia, FORMATODECIMAL));
    return diferencia;
  }
  cambiatexto("lyr2", "(=) Valor a favor del contribuyente");
  ponvalor(buscacampo("c160104"), (valorcasilla(160100) - valorcasilla(160102)) * -1);
  ponvalor(buscacampo("v2"), formatNumber(valorcasilla(160104), FORMATODECIMAL));
  return "";
}

// Balance to pay (160108) or in the taxpayer's favour (160109), shown in v3
// under the label lyr3. Penalties are due in full: a value in favour is not
// set against them.
function condicion_c160108() {
  var penalidades = valorcasilla(160105) + valorcasilla(160106) + valorcasilla(160107);
  var apagar;
  if (buscacampo("c160103").value != "") {
    apagar = redondea(valorcasilla(160103) + penalidades);
  } else if (valorcasilla(160104) - penalidades != valorcasilla(160104)) {
    apagar = redondea(penalidades);
  } else {
    cambiatexto("lyr3", "(=) Saldo favor del contribuyente");
    ponvalor(buscacampo("c160109"), valorcasilla(160104));
    ponvalor(buscacampo("v3"), formatNumber(valorcasilla(160109), FORMATODECIMAL));
    return "";
  }
  cambiatexto("lyr3", TEXTOAPAGAR);
  ponvalor(buscacampo("c160109"), "");
  ponvalor(buscacampo("v3"), formatNumber(apagar, FORMATODECIMAL));
  return apagar;
}

function condicion_c160110() {
  return buscacampo("c160109").value != "" ? 0 : buscacampo("c160108").value;
}

// ---------------------------------------------------------------------------
// Taxpayer type

function condicion_c6() {
  var campo = buscacampo("c6");
  if (campo.value == "") {
    aviso("Para utilizar de mejor manera este formulario usted deberá de identificar que tipo de contribuyente es, por favor seleccione uno de los 3 tipos que se le proporcionan");
    campo.focus();
    return "";
  }
  return campo.value;
}

var COLUMNASIMPORTACION = [3, 5, 9, 11, 13, 15];
var COLUMNASPRODUCCION = [2, 4, 8, 10, 12, 14];

// Columns the user never enters: closing stocks, rate and tax.
function escolumnacalculada(k) {
  return k == 14 || k == 15 || k == 19 || k == 20;
}

// The inline styles that the preparation of the cells gives them.
var ESTILOSPREPARADOS = { "text-align: right; font-weight: bold;": true, "font-weight: bold;": true,
                          "text-align: right;": true };

// The background of an annex cell. A cell whose inline style is still the one
// its preparation gave it gets the colour added to that text, which is the
// text the engine keeps when the property is set, without reading the style.
function ponfondo(campo, valor) {
  var texto = campo.getAttribute("style");
  if (texto !== null && ESTILOSPREPARADOS[texto] === true) {
    campo.setAttribute("style", texto + " background-color: " + FORMACSS[valor] + ";");
    CAMBIOS++;
    return;
  }
  ponestilo(campo, "backgroundColor", valor);
}

function habilitacelda(campo) {
  ponpropiedad(campo, "disabled", false);
  ponfondo(campo, "#FFFFFF");
}

function cierracelda(n, r, k, campo) {
  ponvalor(campo, "", n, r, k);
  ponpropiedad(campo, "disabled", true);
  ponfondo(campo, "#FFFFDC");
}

function habilitatodo(deshabilitar) {
  if (deshabilitar) return;
  enoperacion(function () {
    recorreceldas(function (n, r, k, campo) {
      if (!escolumnacalculada(k)) habilitacelda(campo);
    });
  });
}

// Opens every editable annex column, then closes the side the taxpayer type
// does not declare: the import columns for a manufacturer, the production
// columns for an importer. Each cell gets its final state at once.
function cambiaformulario() {
  enoperacion(function () {
    var tipo = tipodecontribuyente();
    if (tipo == 3) {
      aviso("Warning: Como Usted es Fabricante / Importador deberá de ingresar en la primera fila el movimiento de inventarios sobre Producción, y en la siguiente fila consignar la importación, favor de no ingresar en una sola fila los dos tipos de datos.");
    }
    if (tipo == 0) return;
    if (CELDASLISTAS === tipo) {
      CELDASLISTAS = null;
      return;
    }
    recorreceldas(function (n, r, k, campo) {
      var estado = estadocelda(tipo, k);
      if (estado == CELDACERRADA) cierracelda(n, r, k, campo);
      else if (estado == CELDAABIERTA) habilitacelda(campo);
    });
  });
}

// What cambiaformulario does to the cells of column k for taxpayer type tipo:
// closes them (the side the type does not declare), opens them (every other
// editable column) or leaves them (the calculated columns, or no type).
var CELDAIGUAL = 0;
var CELDAABIERTA = 1;
var CELDACERRADA = 2;
var CELDASLISTAS = null;  // the type the annex cells were just left for (preparaanexos)

function estadocelda(tipo, k) {
  if (tipo == 0) return CELDAIGUAL;
  var cerradas = tipo == 1 ? COLUMNASIMPORTACION : tipo == 2 ? COLUMNASPRODUCCION : [];
  if (cerradas.indexOf(k) != -1) return CELDACERRADA;
  return escolumnacalculada(k) ? CELDAIGUAL : CELDAABIERTA;
}

// ---------------------------------------------------------------------------
// Checks of the "Generar" button

function valida_formulario() {
  var campo = buscacampo("c6");
  if (campo.value != "") return true;
  aviso("Para poder utilizar de la mejor manera este formulario usted deberá de identificar que tipo de contribuyente es, por favor seleccione uno de los 3 tipos que se le proporcionan.");
  campo.focus();
  return false;
}

function valida_c160102() {
  if (buscacampo("c160101").value == "" || buscacampo("c160102").value != "") return true;
  aviso("Error:\nUsted ha llenado la casilla \"No. de la declaración que se rectifica\", pero ha dejado vacia la casilla \"Valor ingresado con la declaración que se rectifica\". Por favor corrija el error, llenando la casilla \"Valor ingresado con la declaración que se rectifica\" con el valor correspondiente que debe ser  mayor o igual a cero.");
  buscacampo("c160102").focus();
  return false;
}

function valida_c160105() {
  if (buscacampo("c160101").value == "") return true;
  if (buscacampo("c160102").value == "") {
    buscacampo("c160102").focus();
    return false;
  }
  var multa = buscacampo("c160105");
  if (multa.value == "") {
    aviso("Error:\nUsted ha llenado la casilla \"No. de Declaración que se rectifica\" pero ha dejado vacia la casilla \"Multa\". Por favor corrija el error llenando la casilla \"Multa\".");
  } else if (valor(multa.value) == 0) {
    aviso("Error:\nUsted ha llenado la casilla \"No. de Declaración que se rectifica\" por lo cual la casilla \"Multa\" debe contener un valor mayor a cero. Por favor corrija el error ingresando un valor mayor a cero en la casilla \"Multa\".");
    multa.value = "";
  } else {
    return true;
  }
  multa.focus();
  return false;
}
