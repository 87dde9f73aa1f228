<!-- Great Expanse: the starting army of each player, in its capital. -->
<armies>
  <!-- player 1: men -->
  <army>
    <player>1</player>
    <x>4</x>
    <y>27</y>
    <unit><type>HUMANHERO</type><num>1</num></unit>
    <unit><type>SWORDSMAN</type><num>2</num></unit>
    <unit><type>ARCHER</type><num>2</num></unit>
    <unit><type>PIKEMAN</type><num>1</num></unit>
  </army>
  <!-- player 2: dark side -->
  <army>
    <player>2</player>
    <x>93</x>
    <y>93</y>
    <unit><type>ORC_COMMANDER</type><num>1</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit>
    <unit><type>ORC</type><num>2</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit>
    <unit><type>ORCARCHER</type><num>2</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit>
    <unit><type>ORC_PIKEMAN</type><num>1</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit>
  </army>
  <!-- player 3: dwarves -->
  <army>
    <player>3</player>
    <x>93</x>
    <y>3</y>
    <unit><type>DWARFHERO</type><num>1</num></unit>
    <unit><type>AXEMAN</type><num>2</num></unit>
    <unit><type>PIKEDWARF</type><num>2</num></unit>
    <unit><type>PIKEDWARF_HEAVY</type><num>1</num></unit>
  </army>
  <!-- player 4: men -->
  <army>
    <player>4</player>
    <x>3</x>
    <y>93</y>
    <unit><type>HUMANHERO</type><num>1</num></unit>
    <unit><type>SWORDSMAN</type><num>2</num></unit>
    <unit><type>ARCHER</type><num>2</num></unit>
    <unit><type>PIKEMAN</type><num>1</num></unit>
  </army>
</armies>